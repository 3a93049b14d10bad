/*
 * Defines the run's score, checkpoint and lock-state tables, the lock listener list, and the scene
 * key source that decides which world's records the current accessors return. Records are reached
 * by key through operator[], so a lookup of a missing key inserts a default record.
 */
#include "services/QZPProgressTables.h"

#include <algorithm>

QZPScoreTable gScoreRecords(8);
QZPCheckpointTable gCheckpoints(8);
QZPLockStateTable gLockStates(8);
std::vector<QZPLockListener> gLockListeners;

namespace {

QZPSceneKeySource& sceneKeySource()
{
    // Made on first use, so setting or reading it does not depend on the order in which globals
    // are built.
    static QZPSceneKeySource source;
    return source;
}

} // namespace

QZPScoreRecord& scoreRecordFor(const std::string& key) { return gScoreRecords[key]; }

QZPScoreRecord& currentScoreRecord() { return scoreRecordFor(currentSceneKey()); }

QZPCheckpointRecord& checkpointRecordFor(const std::string& key) { return gCheckpoints[key]; }

QZPCheckpointRecord* currentCheckpointRecord()
{
    const std::string key = currentSceneKey();
    // An empty key gives null instead of inserting a checkpoint under "".
    if (key.empty()) return nullptr;
    return &checkpointRecordFor(key);
}

void setSceneKeySource(QZPSceneKeySource source) { sceneKeySource() = std::move(source); }

bool hasSceneKeySource() { return static_cast<bool>(sceneKeySource()); }

std::string currentSceneKey()
{
    const QZPSceneKeySource& source = sceneKeySource();
    return source ? source() : std::string();
}

void addLockListener(const void* owner, std::function<void()> callback)
{
    // Serials start at 1 and only grow, so notifyLockListeners can tell every entry apart, even
    // entries of the same owner.
    static unsigned long long nextSerial = 0;
    gLockListeners.push_back({owner, std::move(callback), ++nextSerial});
}

void removeLockListeners(const void* owner)
{
    gLockListeners.erase(std::remove_if(gLockListeners.begin(), gLockListeners.end(),
                                        [owner](const QZPLockListener& l) { return l.owner == owner; }),
                         gLockListeners.end());
}

void notifyLockListeners()
{
    // A listener may remove listeners while this runs: call, in order, only
    // those that were registered at the start and are still registered.
    std::vector<unsigned long long> pending;
    pending.reserve(gLockListeners.size());
    // Listeners added during the loop are not in this snapshot and are not called in this pass.
    for (const QZPLockListener& listener : gLockListeners) pending.push_back(listener.serial);
    for (unsigned long long serial : pending) {
        const auto it = std::find_if(gLockListeners.begin(), gLockListeners.end(),
                                     [serial](const QZPLockListener& l) { return l.serial == serial; });
        if (it == gLockListeners.end()) continue;
        const std::function<void()> callback = it->callback; // the call may erase the entry
        if (callback) callback();
    }
}

void resetLockStates()
{
    // The table is cleared first so the listeners read the emptied states.
    gLockStates.clear();
    notifyLockListeners();
}
