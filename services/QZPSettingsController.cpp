/*
 * Saves and loads the player's progress in the engine's user store and runs the power-up refill
 * timer. One shared store is made on demand. Its constructor schedules update every second and
 * fills defaults through reset, and save writes nothing until load has run. load reads the
 * progress texts, then numbered refill, inventory and character entries whose stored counts bound
 * the reads. save writes them back numbered from 0, with their counts. update credits finished
 * refills to the inventory and restarts them while the amount is below target.
 */
#include "services/QZPSettingsController.h"

#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/CCUserDefault.h"
#include "services/QZPDecimalText.h"
#include "services/QZPProgressTexts.h"
#include "services/QZPProjectFacts.h"
#include "services/QZPWallClock.h"
#include "model/framework/QZModel.h"

#include <algorithm>
#include <climits>
#include <vector>

using engine::CCUserDefault;

namespace {

// The shared store; purge and the destructor both clear it, so a later shared() makes a new one.
QZPSettingsController* gShared = nullptr;
// Process-wide result of the latest save: set by a failed flush and cleared by a successful one.
bool gLastSaveFailed = false;

CCUserDefault* userStore() { return CCUserDefault::sharedUserDefault(); }

// For example ("QZP_Inventory_", 3) gives "QZP_Inventory_3".
std::string numberedKey(const char* prefix, int index) { return engine::formatC("%s%d", prefix, index); }

// Splits "a:b:c" at every colon (an empty text gives one empty field).
std::vector<std::string> splitFields(const std::string& text)
{
    // For example "7:300" gives {"7", "300"}, "7:" gives {"7", ""} and "a::b" gives three fields
    // with an empty middle one; callers check the field count.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return fields;
}

// The stored count of numbered entries, bounded so that a hostile value
// neither hangs the load nor reads past what a project can hold.
int storedCount(const char* key)
{
    // Zero and negative counts read no entries; a stored 25000 is read as 10000.
    const int count = userStore()->getIntegerForKey(key);
    if (count <= 0) return 0;
    if (count > QZPSettingsController::kMaxStoredEntries) {
        debugLog("[QZPSettingsController] - %s %d bounded to %d", key, count,
                 QZPSettingsController::kMaxStoredEntries);
        return QZPSettingsController::kMaxStoredEntries;
    }
    return count;
}

// Reads the numbered "number:number" entries `keyPrefix`0 .. count-1 and
// hands each pair to `store`; an entry that does not hold exactly two whole
// numbers is skipped.
template <class Store>
void loadIdValuePairs(int count, const char* keyPrefix, const char* loadLabel, const char* skipLabel, Store store)
{
    // For example "12:5" calls store(12, 5), while "12" or "12:5:1" is skipped for its field
    // count; entries are handed on in index order, so with a repeated id the later one arrives
    // last.
    for (int i = 0; i < count; ++i) {
        const std::string key = numberedKey(keyPrefix, i);
        const std::string text = userStore()->getStringForKey(key.c_str());
        debugLog("load %s: %s = %s", loadLabel, key.c_str(), text.c_str());
        const std::vector<std::string> fields = splitFields(text);
        unsigned int id = 0;
        int value = 0;
        if (fields.size() != 2 || !readWholeDecimal(fields[0], id) || !readWholeDecimal(fields[1], value)) {
            debugLog("[QZPSettingsController] - %s %d skipped", skipLabel, i);
            continue;
        }
        store(id, value);
    }
}

int clampToInt(int64_t value)
{
    // For example 3000000000 becomes INT_MAX and -3000000000 becomes INT_MIN.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

QZPSettingsController* QZPSettingsController::shared()
{
    // Made on the first call and kept until purge; callers that must not make one use
    // sharedIfExists.
    if (!gShared) gShared = new QZPSettingsController();
    return gShared;
}

QZPSettingsController* QZPSettingsController::sharedIfExists() { return gShared; }

bool QZPSettingsController::lastSaveFailed() { return gLastSaveFailed; }

void QZPSettingsController::purge()
{
    // Cleared before the release, so shared() afterwards makes a fresh store and the destructor's
    // own check finds nothing to clear.
    QZPSettingsController* store = gShared;
    gShared = nullptr;
    if (store) store->release();
}

void QZPSettingsController::saveBeforeExit()
{
    // Without a shared store nothing is saved, and no store is made just to write defaults.
    if (gShared) gShared->save();
}

QZPSettingsController::QZPSettingsController()
{
    // Retained so that the destructor can still unschedule the timer through it.
    m_scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    m_scheduler->retain();
    // Interval 1.0 s, not paused; the timer runs from construction on, before any load.
    m_scheduler->scheduleSelector(schedule_selector(QZPSettingsController::update), this, 1.0f, false);
    // reset supplies the defaults that stand until load; m_loaded stays false, so save is a no-op
    // meanwhile.
    reset();
}

QZPSettingsController::~QZPSettingsController()
{
    // The timer is removed before the scheduler reference is dropped, so no tick reaches this
    // store afterwards.
    m_scheduler->unscheduleAllForTarget(this);
    m_scheduler->release();
    if (gShared == this) gShared = nullptr;
}

void QZPSettingsController::save()
{
    // Before load, memory holds only defaults, and writing them would replace the stored progress.
    if (!m_loaded) {
        debugLog("[QZPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    debugLog("[QZPSettingsController] - save");
    CCUserDefault* store = userStore();
    // The version is written with the scores so that the next load's version gate accepts the
    // scores text written here.
    store->setStringForKey("JW_Version", QZPProjectFacts::current().projectVersion());
    store->setStringForKey("QZP_Scores", scoresToString());
    store->setStringForKey("QZP_LockStates", lockStatesToString());
    store->setStringForKey("PQZ_Checkpoints", checkpointsToString());

    // Entries are numbered from 0 in map order, that is by power-up id; the count written after
    // them bounds the next read, so higher-numbered keys left by an earlier, longer save are never
    // read.
    int n = 0;
    for (const auto& item : m_refills) {
        const QZPPowerupRefill& r = item.second;
        // The whole 64-bit start: before 2106 the text is the same as the
        // low 32 bits that were written before.
        store->setStringForKey(numberedKey("QZP_RefillPowerup_", n++).c_str(),
                               engine::formatC("%u:%d:%d:%lld", r.powerupId, r.target, r.durationSeconds,
                                               static_cast<long long>(r.start)));
    }
    store->setIntegerForKey("QZP_RefillPowerup_count", n);

    n = 0;
    for (const auto& item : m_inventory)
        store->setStringForKey(numberedKey("QZP_Inventory_", n++).c_str(),
                               engine::formatC("%u:%d", item.first, item.second));
    store->setIntegerForKey("QZP_Inventory_count", n);

    n = 0;
    // Characters are written as 1 or 0; loadCharacters treats only 1 as unlocked.
    for (const auto& item : m_unlockedCharacters)
        store->setStringForKey(numberedKey("QZP_Character_", n++).c_str(),
                               engine::formatC("%u:%d", item.first, item.second ? 1 : 0));
    store->setIntegerForKey("QZP_Characters_count", n);

    store->setIntegerForKey("QZP_selectedCharacter", m_selectedCharacter);
    store->setBoolForKey("QZP_removeAds", m_adsRemoved);
    store->setBoolForKey("QZP_fullscreen", m_fullscreen);
    store->setBoolForKey("QZP_muteEffectsSound", m_effectsMuted);
    store->setBoolForKey("QZP_muteBackgroundSound", m_musicMuted);
    // Success is judged by the flush alone.
    if (!store->flush()) {
        // The previous save stays on disk; the player is told at exit.
        gLastSaveFailed = true;
        debugLog("[QZPSettingsController] - save failed: %s", store->lastError().c_str());
        return;
    }
    // A successful save clears a failure left by an earlier one.
    gLastSaveFailed = false;
    debugLog("[QZPSettingsController] - save complete");
}

void QZPSettingsController::load()
{
    // Runs first because it overwrites amounts: the stored inventory entries read below then
    // replace these defaults id by id.
    loadInventoryMap();
    debugLog("[QZPSettingsController] - load");
    CCUserDefault* store = userStore();
    // freshSessions is false, so the score records already in memory are merged into the stored
    // ones rather than replaced.
    loadScores(store->getStringForKey("JW_Version"), store->getStringForKey("QZP_Scores"), false);
    lockStatesFromString(store->getStringForKey("QZP_LockStates"));
    checkpointsFromString(store->getStringForKey("PQZ_Checkpoints"));
    // The maps are not cleared first: stored refills, amounts and character flags are laid over
    // what memory holds, and ids absent from the store keep their current entries.
    loadRefills();
    loadInventory();
    loadCharacters();
    m_selectedCharacter = store->getIntegerForKey("QZP_selectedCharacter");
    m_adsRemoved = store->getBoolForKey("QZP_removeAds");
    m_fullscreen = store->getBoolForKey("QZP_fullscreen");
    m_effectsMuted = store->getBoolForKey("QZP_muteEffectsSound");
    m_musicMuted = store->getBoolForKey("QZP_muteBackgroundSound");
    // Only from here on does save write to the store.
    m_loaded = true;
    debugLog("[QZPSettingsController] - load complete");
}

// Entries that are missing or malformed are skipped: read as zeros they would
// refill, lock or unlock an item the player never touched.
void QZPSettingsController::loadRefills()
{
    // Each entry is powerupId:target:duration:start, as save writes it; an entry with any other
    // field count or a field that is not a whole number is skipped.
    const int count = storedCount("QZP_RefillPowerup_count");
    // Read once, so every entry's start is bounded by the same instant.
    const int64_t now = QZPWallClock::now();
    for (int i = 0; i < count; ++i) {
        const std::string text = userStore()->getStringForKey(numberedKey("QZP_RefillPowerup_", i).c_str());
        debugLog("REFILL value: %s", text.c_str());
        const std::vector<std::string> fields = splitFields(text);
        QZPPowerupRefill refill;
        int64_t duration = 0;
        if (fields.size() != 4 || !readWholeDecimal(fields[0], refill.powerupId) ||
            !readWholeDecimal(fields[1], refill.target) || !readWholeDecimal(fields[2], duration) ||
            !readWholeDecimal(fields[3], refill.start)) {
            debugLog("[QZPSettingsController] - refill %d skipped", i);
            continue;
        }
        // A stored duration of -5 becomes 0, which makes that refill due at the next tick; values
        // past INT_MAX become INT_MAX.
        refill.durationSeconds = static_cast<int>(std::clamp<int64_t>(duration, 0, INT_MAX));
        // A start in the future (a clock set back, or a hostile value) would
        // hold the refill for as long: it starts now instead. A start before
        // the epoch cannot be genuine either; bounded, the time sums below
        // cannot overflow.
        refill.start = std::clamp<int64_t>(refill.start, 0, now);
        // With now at 1000, a stored start of 5000 has become 1000 and -20 has become 0; keyed by
        // power-up id, a later entry for the same power-up replaces an earlier one.
        m_refills[refill.powerupId] = refill;
        debugLog("REFILL %d: %u:%d:%d:%lld", i, refill.powerupId, refill.target, refill.durationSeconds,
                 static_cast<long long>(refill.start));
    }
}

void QZPSettingsController::loadInventory()
{
    const int count = storedCount("QZP_Inventory_count");
    debugLog("invenotory count: %d", count);
    // Keys are model ids; a stored amount replaces the Max Refill default that loadInventoryMap
    // set for the same id.
    loadIdValuePairs(count, "QZP_Inventory_", "invenotory", "inventory",
                     [this](unsigned int id, int amount) { m_inventory[id] = amount; });
}

void QZPSettingsController::loadCharacters()
{
    const int count = storedCount("QZP_Characters_count");
    debugLog("characters count: %d", count);
    // Only a stored 1 unlocks; 0 or any other whole number locks that index, overriding the
    // purchase-method default from reset.
    loadIdValuePairs(count, "QZP_Character_", "character", "character",
                     [this](unsigned int index, int flag) { m_unlockedCharacters[index] = flag == 1; });
}

void QZPSettingsController::reset()
{
    // Set first, but when the project lists characters, methods[0] overwrites it: index 0 stays
    // unlocked only if its purchase method is "kFree" or the project lists none.
    m_unlockedCharacters[0] = true;
    const std::vector<std::string> methods = QZPProjectFacts::current().characterPurchaseMethods();
    // The map is not cleared, so indexes beyond the project's list keep their earlier flags.
    for (size_t i = 0; i < methods.size(); ++i)
        m_unlockedCharacters[static_cast<unsigned int>(i)] = methods[i] == "kFree";
    // Besides the character flags, only the selection, refills and inventory are reset; the ads,
    // window and mute flags and m_loaded keep their values.
    m_selectedCharacter = 0;
    m_refills.clear();
    m_inventory.clear();
    // The inventory restarts at each power-up's Max Refill; other power-ups read as 0.
    loadInventoryMap();
}

void QZPSettingsController::loadInventoryMap()
{
    debugLog("[QZPSettingsController] - loadInventoryMap");
    for (const QZPProjectFacts::PowerupRefill& refill : QZPProjectFacts::current().powerupRefills()) {
        // A button without a positive Max Refill leaves that power-up's amount as it is.
        if (refill.maxRefill <= 0) continue;
        // Overwrites any amount already in memory for this power-up.
        m_inventory[refill.powerupId] = refill.maxRefill;
        debugLog("[QZPSettingsController] - refill - %d", refill.maxRefill);
    }
}

bool QZPSettingsController::isCharacterUnlocked(unsigned int index)
{
    const auto found = m_unlockedCharacters.find(index);
    if (found != m_unlockedCharacters.end()) return found->second;
    const std::vector<std::string> methods = QZPProjectFacts::current().characterPurchaseMethods();
    const bool unlocked = index < methods.size() && methods[index] == "kFree";
    // The answer is cached, so later calls skip the project facts and the next save writes it as a
    // stored flag.
    m_unlockedCharacters[index] = unlocked;
    return unlocked;
}

void QZPSettingsController::unlockCharacter(unsigned int index) { m_unlockedCharacters[index] = true; }

int QZPSettingsController::inventoryAmount(const QZModel* model) const
{
    // A null model reads as 0, the same as an id without entry.
    return model ? inventoryAmountOfId(model->id()) : 0;
}

void QZPSettingsController::setInventoryAmount(const QZModel* model, int amount)
{
    if (model) setInventoryAmountOfId(model->id(), amount);
}

int QZPSettingsController::inventoryAmountOfId(unsigned int modelId) const
{
    const auto found = m_inventory.find(modelId);
    return found == m_inventory.end() ? 0 : found->second;
}

void QZPSettingsController::setInventoryAmountOfId(unsigned int modelId, int amount) { m_inventory[modelId] = amount; }

void QZPSettingsController::startRefill(unsigned int powerupId, int minutes, int target)
{
    // No-op while a refill of this power-up runs, or when the amount already reaches target:
    // amount 3 with target 3 starts nothing.
    if (m_refills.count(powerupId)) return;
    if (inventoryAmountOfId(powerupId) >= target) return;
    QZPPowerupRefill refill;
    refill.start = QZPWallClock::now();
    // Minutes become seconds in 64 bits, then clamp: 5 gives 300, and -2 gives 0, which is due at
    // the next tick.
    refill.durationSeconds = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(minutes) * 60, 0, INT_MAX));
    refill.powerupId = powerupId;
    refill.target = target;
    m_refills[powerupId] = refill;
}

int QZPSettingsController::refillSecondsLeft(unsigned int powerupId) const
{
    const auto found = m_refills.find(powerupId);
    if (found == m_refills.end()) return 0;
    // For start 1000, 300 s and now 1200 the answer is 100; once due it turns negative, for
    // example -100 at 1400, until update removes the refill.
    return clampToInt(found->second.start + found->second.durationSeconds - QZPWallClock::now());
}

void QZPSettingsController::update(float /*dt*/)
{
    // One timestamp decides which refills are due in this tick.
    const int64_t now = QZPWallClock::now();
    std::vector<QZPPowerupRefill> done;
    for (const auto& item : m_refills) {
        const QZPPowerupRefill& refill = item.second;
        // Due when start + duration <= now: start 1000 with 300 s is due from 1300 on.
        if (refill.start + refill.durationSeconds > now) continue;
        // operator[] makes a 0 entry when the power-up has none, so the first unit gives 1; the
        // amount stops at INT_MAX.
        int& amount = m_inventory[refill.powerupId];
        if (amount < INT_MAX) ++amount;
        // Due refills are collected and erased after the loop, since erasing inside the range-for
        // would invalidate its iterator.
        done.push_back(refill);
    }
    for (const QZPPowerupRefill& refill : done) {
        // Erased before startRefill, which returns early while an entry for this id exists.
        m_refills.erase(refill.powerupId);
        // The next refill starts now rather than at the old due time, so time overdue beyond one
        // duration earns no extra unit; durationSeconds / 60 drops leftover seconds, so 90 s
        // restarts as 60 s.
        if (inventoryAmountOfId(refill.powerupId) < refill.target)
            startRefill(refill.powerupId, refill.durationSeconds / 60, refill.target);
    }
}

int QZPSettingsController::screenPlayedCount(const std::string& screenName) const
{
    // Read straight from the user store, independent of load and save.
    return userStore()->getIntegerForKey(("ScreenPlayed-" + screenName).c_str());
}

void QZPSettingsController::incrementScreenPlayed(const std::string& screenName)
{
    const std::string key = "ScreenPlayed-" + screenName;
    const int count = userStore()->getIntegerForKey(key.c_str());
    // Saturates at INT_MAX and is flushed at once, without waiting for save or its load guard.
    userStore()->setIntegerForKey(key.c_str(), count < INT_MAX ? count + 1 : count);
    userStore()->flush();
}
