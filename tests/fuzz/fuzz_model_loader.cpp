// The model loader on a project of one file: any content loads as far as it
// makes sense, links and refreshes without a crash, and is emptied again.
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        QZCatalogue::install();
        return true;
    }();
    (void)installed;
    const std::string project = fuzz_support::folder() + "/project";
    std::filesystem::create_directories(project + "/data");
    // The combined file serves both passes: values, then links.
    fuzz_support::writeFile(project + "/data/QZModelGeneralSettings.0.xml", reinterpret_cast<const char*>(data), size);
    engine::CCFileUtils::sharedFileUtils()->setResourceRoot(project);

    QZModelController* store = QZModelController::sharedInstance();
    store->clean();
    store->setAutoRefresh(false, false);
    // One call per file and per class and pass; the bound only guards a loop.
    for (int step = 0; step < 10000 && !store->loadStep("data"); ++step) {
    }
    store->setAutoRefresh(true, true);
    store->setAutoRefresh(false, false);
    store->clean();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    return 0;
}
