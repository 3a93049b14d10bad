#pragma once

#include "services/QZPCheckpointRecord.h"
#include "services/QZPScoreRecord.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The progress kept in memory for the whole run: scores and checkpoints per
// world key (the name of a game-field screen; "" is the global score record)
// and the lock states. They reach the user store through the progress
// store's save.

using QZPScoreTable = std::unordered_map<std::string, QZPScoreRecord>;
using QZPCheckpointTable = std::unordered_map<std::string, QZPCheckpointRecord>;
using QZPLockStateTable = std::unordered_map<std::string, bool>; // true = locked

struct QZPLockListener {
    const void* owner = nullptr;
    std::function<void()> callback;
    unsigned long long serial = 0; // tells entries of the same owner apart
};

extern QZPScoreTable gScoreRecords;
extern QZPCheckpointTable gCheckpoints;
extern QZPLockStateTable gLockStates;
extern std::vector<QZPLockListener> gLockListeners;

// The record of the key, inserted as zeros when missing.
QZPScoreRecord& scoreRecordFor(const std::string& key);
// The record of the current scene key; the global record while none is set.
QZPScoreRecord& currentScoreRecord();
// The checkpoint of the key, inserted with the defaults when missing.
QZPCheckpointRecord& checkpointRecordFor(const std::string& key);
// The checkpoint of the current scene key; null while the key is empty.
QZPCheckpointRecord* currentCheckpointRecord();

// The navigator tells the records which world is current. Without a source
// the current key is empty.
using QZPSceneKeySource = std::function<std::string()>;
void setSceneKeySource(QZPSceneKeySource source);
bool hasSceneKeySource();
std::string currentSceneKey();

// Lock listeners: a lock or one-time purchase button adds one when made and
// removes its own when destroyed.
void addLockListener(const void* owner, std::function<void()> callback);
void removeLockListeners(const void* owner);
// Calls every listener in registration order. A listener may remove
// listeners (its own or others) while this runs.
void notifyLockListeners();
// Empties the lock states, then notifies the listeners (the reset button).
void resetLockStates();
