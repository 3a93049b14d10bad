/*
 * Turns the progress tables into "key:values;key:values" texts and back. Writing sorts the keys,
 * escapes them and writes numbers in the classic locale. Reading splits the text into entries,
 * unescapes the keys and parses the values leniently, leaving defaults where a number is missing.
 * Scores are also merged with what memory already holds, and loadScores uses the stored project
 * version to choose the current reading, the legacy reading or none. Reading the lock states
 * notifies the lock listeners.
 */
#include "services/QZPProgressTexts.h"

#include "services/QZPProgressKey.h"
#include "services/QZPProgressTables.h"
#include "services/QZPProjectFacts.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

// Written in place of the empty world key, since entries with an empty key are skipped on reading.
const char* const kGlobalScoreKey = "<qzp_score_global>";

namespace {

struct Entry {
    std::string key;    // as written (still escaped)
    std::string values; // after the first ':' up to a further ':'
};

// Splits on ';' and drops empty pieces. For example, "a:1 2:x;;b" gives {a, "1 2"} and {b, ""},
// since a piece without ':' has empty values.
std::vector<Entry> splitEntries(const std::string& text)
{
    std::vector<Entry> entries;
    size_t start = 0;
    // The <= lets the piece after the final ';' be taken; an empty text yields no entries.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        if (!entry.empty()) {
            const size_t colon = entry.find(':');
            if (colon == std::string::npos) {
                entries.push_back({entry, std::string()});
            } else {
                const size_t further = entry.find(':', colon + 1);
                entries.push_back({entry.substr(0, colon),
                                   entry.substr(colon + 1, further == std::string::npos
                                                               ? std::string::npos
                                                               : further - colon - 1)});
            }
        }
        start = end + 1;
    }
    return entries;
}

std::ostringstream numberWriter()
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal point and adds no digit grouping, whatever the
    // user's locale; precision 8 keeps eight significant digits.
    out.imbue(std::locale::classic());
    out.precision(8);
    return out;
}

std::istringstream numberReader(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

// Non-finite numbers would not read back: they are written as 0.
void writeFloat(std::ostream& out, float value) { out << (std::isfinite(value) ? value : 0.0f); }

template <class T> void writeNumber(std::ostream& out, T value)
{
    if constexpr (std::is_floating_point_v<T>)
        writeFloat(out, value);
    else
        out << value;
}

template <class T> void writeValue(std::ostream& out, const QZPScoreValue<T>& value)
{
    // Writes "best total 0", or "best total 1 session best total" when there is a snapshot; the
    // value's own session is not written. For example, best 5, total 20 and no snapshot give "5 20
    // 0".
    writeNumber(out, value.best);
    out << ' ';
    writeNumber(out, value.total);
    if (!value.snapshot) {
        out << " 0";
        return;
    }
    out << " 1 ";
    writeNumber(out, value.snapshot->session);
    out << ' ';
    writeNumber(out, value.snapshot->best);
    out << ' ';
    writeNumber(out, value.snapshot->total);
}

// A failed extraction leaves the stream failed and every later read at the
// value it was given before, so every value starts at 0.
template <class T> void readValue(std::istream& in, QZPScoreValue<T>& value)
{
    T best = 0, total = 0;
    int flag = 0;
    in >> best >> total >> flag;
    // The session always restarts at 0; a flag other than 1 drops any snapshot.
    value.session = 0;
    value.best = best;
    value.total = total;
    if (flag == 1) {
        T session = 0, snapBest = 0, snapTotal = 0;
        in >> session >> snapBest >> snapTotal;
        QZPScoreValue<T>& snapshot = value.ensureSnapshot();
        snapshot.session = session;
        snapshot.best = snapBest;
        snapshot.total = snapTotal;
    } else {
        value.snapshot.reset();
    }
}

template <class T> void readLegacyValue(std::istream& in, QZPScoreValue<T>& value)
{
    // Legacy values hold only best and total; session and snapshot keep what the record had.
    T best = 0, total = 0;
    in >> best >> total;
    value.best = best;
    value.total = total;
}

template <class T> void merge(QZPScoreValue<T>& read, const QZPScoreValue<T>& memory)
{
    // Memory's session is kept and may raise best and total: a read best of 10 with a memory best
    // of 8 and a session of 12 gives best 12.
    read.session = memory.session;
    read.best = std::max({read.best, memory.best, memory.session});
    read.total = std::max({read.total, memory.total, memory.session});
    // A snapshot in memory replaces the one read; without one, the read snapshot stays.
    if (memory.snapshot) read.snapshot = std::make_unique<QZPScoreValue<T>>(*memory.snapshot);
}

void mergeRecord(QZPScoreRecord& read, const QZPScoreRecord& memory)
{
    merge(read.distance, memory.distance);
    merge(read.points, memory.points);
    merge(read.coins, memory.coins);
}

std::string worldKeyOf(const std::string& written)
{
    // Only the global marker maps back to ""; every other key is unescaped.
    return written == kGlobalScoreKey ? std::string() : unescapeProgressKey(written);
}

template <class Container> std::vector<std::string> sortedKeys(const Container& table)
{
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const auto& item : table) keys.push_back(item.first);
    // Sorting makes the text independent of hash order, so equal tables write equal texts.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// "entry;entry;..." in key order; `writeEntry` writes one entry's escaped key,
// its colon and its values.
template <class Table, class Writer> std::string joinEntries(const Table& table, Writer writeEntry)
{
    std::ostringstream out = numberWriter();
    bool first = true;
    for (const std::string& key : sortedKeys(table)) {
        // Separators go between entries only, so an empty table writes "".
        if (!first) out << ';';
        first = false;
        writeEntry(out, key, table.at(key));
    }
    return out.str();
}

// Inserts the records read, merged with memory, then keeps what memory has
// that the text lacks.
template <class Reader> void readScores(const std::string& text, bool freshSessions, Reader readRecord)
{
    QZPScoreTable memory(8);
    // Memory is copied before the table is cleared. With fresh sessions it starts empty, so
    // records come from the text alone, merged with a zero record.
    if (!freshSessions) memory = gScoreRecords;
    gScoreRecords.clear();
    for (const Entry& entry : splitEntries(text)) {
        if (entry.key.empty()) continue;
        QZPScoreRecord record;
        std::istringstream in = numberReader(entry.values);
        readRecord(in, record);
        const std::string key = worldKeyOf(entry.key);
        const auto known = memory.find(key);
        mergeRecord(record, known != memory.end() ? known->second : QZPScoreRecord());
        // emplace keeps the first record of a key written twice, and memory's records below are
        // added only for keys the text lacks.
        gScoreRecords.emplace(key, std::move(record));
    }
    for (auto& item : memory) gScoreRecords.emplace(item.first, std::move(item.second));
}

} // namespace

std::string scoresToString()
{
    return joinEntries(gScoreRecords, [](std::ostream& out, const std::string& key, const QZPScoreRecord& record) {
        out << (key.empty() ? std::string(kGlobalScoreKey) : escapeProgressKey(key)) << ':';
        writeValue(out, record.distance);
        out << ' ';
        writeValue(out, record.points);
        out << ' ';
        writeValue(out, record.coins);
    });
}

void loadScores(const std::string& storedVersion, const std::string& text, bool freshSessions)
{
    loadScores(storedVersion, text, freshSessions, QZPProjectFacts::current().projectVersion());
}

void loadScores(const std::string& storedVersion, const std::string& text, bool freshSessions,
                const std::string& projectVersion)
{
    // The stored version chooses the reading: the same version reads the current format, an empty
    // one reads the legacy format, and any other leaves the table as it is.
    if (storedVersion == projectVersion) {
        scoresFromString(text, freshSessions);
    } else if (storedVersion.empty()) {
        scoresFromLegacyString(text, freshSessions);
    } else if (!text.empty()) {
        // Scores of another version are not read, and the next save writes
        // the scores of this run in their place: say what is given up.
        const std::vector<Entry> entries = splitEntries(text);
        std::string names;
        // The names are the keys as written, still escaped.
        for (const Entry& entry : entries) names += (names.empty() ? "" : ", ") + entry.key;
        debugLog("[QZPSettingsController] - scores of project version \"%s\" discarded (this is version \"%s\"): "
                 "%zu record(s): %s",
                 storedVersion.c_str(), projectVersion.c_str(), entries.size(), names.c_str());
    }
}

void scoresFromString(const std::string& text, bool freshSessions)
{
    readScores(text, freshSessions, [](std::istream& in, QZPScoreRecord& record) {
        readValue(in, record.distance);
        readValue(in, record.points);
        readValue(in, record.coins);
    });
}

void scoresFromLegacyString(const std::string& text, bool freshSessions)
{
    // More than five blanks in an entry's values: the text is in the current format.
    for (const Entry& entry : splitEntries(text)) {
        // A current-format entry without snapshots has eight blanks ("b t 0 b t 0 b t 0") and a
        // legacy one has five ("b t b t b t"), so more than five means the current format.
        if (std::count(entry.values.begin(), entry.values.end(), ' ') > 5) {
            scoresFromString(text, freshSessions);
            return;
        }
    }
    readScores(text, freshSessions, [](std::istream& in, QZPScoreRecord& record) {
        readLegacyValue(in, record.distance);
        readLegacyValue(in, record.points);
        readLegacyValue(in, record.coins);
    });
}

std::string checkpointsToString()
{
    return joinEntries(gCheckpoints, [](std::ostream& out, const std::string& key, const QZPCheckpointRecord& record) {
        out << escapeProgressKey(key) << ':';
        writeFloat(out, record.position.x);
        out << ' ';
        writeFloat(out, record.position.y);
        out << ' ';
        writeFloat(out, record.cameraPosition.x);
        out << ' ';
        writeFloat(out, record.cameraPosition.y);
        out << ' ';
        writeFloat(out, record.distance);
        // The section id is written as an integer after five floats, each non-finite float written
        // as 0.
        out << ' ' << record.sectionId;
    });
}

void checkpointsFromString(const std::string& text)
{
    gCheckpoints.clear();
    for (const Entry& entry : splitEntries(text)) {
        if (entry.key.empty()) continue;
        QZPCheckpointRecord record;
        float px = 0, py = 0, cx = 0, cy = 0, distance = 0;
        int section = -1;
        std::istringstream in = numberReader(entry.values);
        // Each field is set only when it is read, and once one read fails the stream stays failed.
        // So "1 2 3" sets the position and the camera x, leaving the distance 0 and the section
        // -1.
        if (in >> px) record.position.x = px;
        if (in >> py) record.position.y = py;
        if (in >> cx) record.cameraPosition.x = cx;
        if (in >> cy) record.cameraPosition.y = cy;
        if (in >> distance) record.distance = distance;
        if (in >> section) record.sectionId = section;
        // emplace keeps the first checkpoint of a key written twice.
        gCheckpoints.emplace(unescapeProgressKey(entry.key), record);
    }
}

std::string lockStatesToString()
{
    return joinEntries(gLockStates, [](std::ostream& out, const std::string& key, bool locked) {
        out << escapeProgressKey(key) << (locked ? ":1" : ":0");
    });
}

void lockStatesFromString(const std::string& text)
{
    gLockStates.clear();
    for (const Entry& entry : splitEntries(text)) {
        int flag = 0;
        std::istringstream in = numberReader(entry.values);
        in >> flag;
        // Any non-zero flag means locked, and a missing or unreadable value means unlocked. Unlike
        // the score and checkpoint readers, this one keeps an empty key.
        gLockStates.emplace(unescapeProgressKey(entry.key), flag != 0);
    }
    // Listeners run after the whole table is read, so each one sees the complete new state.
    notifyLockListeners();
}
