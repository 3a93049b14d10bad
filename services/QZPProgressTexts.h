#pragma once

#include <string>

// The three progress texts that the progress store keeps in the user store:
// "QZP_Scores", "PQZ_Checkpoints" and "QZP_LockStates". Entries are joined by
// ';' (none after the last); an entry is the key, ':', then blank-separated
// values. Numbers are written and read in the C locale.

// Key under which the global score record (the empty key) is written.
extern const char* const kGlobalScoreKey; // "<qzp_score_global>"

std::string scoresToString();
// Reads the stored scores when the stored version is the project's, the
// older format when the stored version is empty, and nothing otherwise.
void loadScores(const std::string& storedVersion, const std::string& text, bool freshSessions);
// The same gate against a given project version ("_jwVersion").
void loadScores(const std::string& storedVersion, const std::string& text, bool freshSessions,
                const std::string& projectVersion);
// Without freshSessions the records in memory are merged into what is read:
// sessions stay, best and total never drop below what memory holds, the
// restart points in memory stay, and records the text lacks are kept. So a
// reload that follows no save loses no score.
void scoresFromString(const std::string& text, bool freshSessions);
void scoresFromLegacyString(const std::string& text, bool freshSessions);

std::string checkpointsToString();
// Replaces every checkpoint by those of the text.
void checkpointsFromString(const std::string& text);

std::string lockStatesToString();
// Replaces every lock state by those of the text, then notifies the lock
// listeners (also for an empty text).
void lockStatesFromString(const std::string& text);
