// The progress store on any stored file: loading, saving and loading again
// gives the same values as the first load did.
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"
#include "services/QZPProgressTables.h"
#include "services/QZPProjectFacts.h"
#include "services/QZPSettingsController.h"
#include "services/QZPWallClock.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Fixed project facts are installed before each input, so loading does not depend on a real
// project. The refill, screen ad and initial position lists are empty.
class Facts : public QZPProjectFacts {
public:
    std::string projectVersion() const override { return "1.0.0"; }
    std::string scoreType() const override { return "Distance"; }
    std::vector<std::string> characterPurchaseMethods() const override { return {"kFree", "kInGameCurrency"}; }
    std::vector<PowerupRefill> powerupRefills() const override { return {}; }
    std::vector<ScreenAds> screenAds() const override { return {}; }
    std::vector<engine::CCPoint> initialCharacterPositions() const override { return {}; }
};

// Empties the four global progress tables so a load cannot see entries left by the previous pass.
// It runs before each load and once more when an input ends.
void clearTables()
{
    gScoreRecords.clear();
    gCheckpoints.clear();
    gLockStates.clear();
    gLockListeners.clear();
}

// A fresh progress store loads the file and saves it; the values saved.
engine::UserDefaultFile::Values loadAndSave(const std::string& path)
{
    clearTables();
    // Purging the controller and the shared user default before calling shared() makes the store
    // be built again and read the file, instead of reusing the previous pass's state.
    QZPSettingsController::purge();
    engine::CCUserDefault::purgeSharedUserDefault();
    QZPSettingsController* store = QZPSettingsController::shared();
    store->load();
    store->save();
    QZPSettingsController::purge();
    engine::CCUserDefault::purgeSharedUserDefault();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    // Returns what save wrote, read straight back from the file.
    return engine::UserDefaultFile::read(path).values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the pointer given to install stays valid across every input.
    static Facts facts;
    QZPProjectFacts::install(&facts);
    // A manual clock gives both passes the same wall time, so any time the store saves matches
    // between them.
    QZPWallClock::setManual(1700000000);
    const std::string folder = fuzz_support::folder() + "/progress";
    // The folder is wiped and recreated so only this input's bytes are in the file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/UserDefault.xml";
    fuzz_support::writeFile(path, reinterpret_cast<const char*>(data), size);
    engine::CCUserDefault::setFilePath(path);

    const engine::UserDefaultFile::Values first = loadAndSave(path);
    // The second pass loads what the first pass saved. Equal maps mean one load and save already
    // reaches a fixed point.
    const engine::UserDefaultFile::Values second = loadAndSave(path);
    if (first != second) {
        for (const auto& [key, value] : first) {
            const auto other = second.find(key);
            if (other == second.end() || other->second != value)
                fuzz_support::fail("\"" + key + "\" was \"" + value + "\", after a second load and save \"" +
                                   (other == second.end() ? std::string("(missing)") : other->second) + "\"");
        }
        // If every key of first matches in second, the maps can differ only by keys that exist in
        // second alone.
        fuzz_support::fail("the second save has more keys than the first");
    }
    clearTables();
    return 0;
}
