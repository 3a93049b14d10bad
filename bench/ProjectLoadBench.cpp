// Project loading: a full load of the large synthetic project (thousands of
// models over numbered files) the way the loading sequence runs it.
#include "engine/base/Base.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generated project in a temporary folder, removed when the run ends.
class LargeProject {
public:
    LargeProject()
    {
        std::string pattern = (fs::temp_directory_path() / "qz-load-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_folder = pattern;
        const fs::path source = fs::path(__FILE__).parent_path().parent_path();
        const std::string command = "/usr/bin/python3 '" + (source / "tools/qzgen/qzgen.py").string() +
                                    "' large --out '" + m_folder.string() + "' > /dev/null";
        m_ready = std::system(command.c_str()) == 0 && fs::exists(data() + "/QZModelGeneralSettings.0.attributes.xml");
    }
    ~LargeProject()
    {
        std::error_code ignored;
        if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
    }
    LargeProject(const LargeProject&) = delete;
    LargeProject& operator=(const LargeProject&) = delete;

    bool ready() const { return m_ready; }
    std::string data() const { return (m_folder / "data").string(); }

private:
    fs::path m_folder;
    bool m_ready = false;
};

// Sends standard error (where the loader logs every file) to /dev/null while it
// lives: the lines are still formatted, but a terminal does not set the pace.
class QuietStandardError {
public:
    QuietStandardError() : m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

const LargeProject& largeProject()
{
    static const LargeProject project;
    return project;
}

// One full load; answers whether every file was read.
bool loadProject(QZModelController& store, const std::string& data)
{
    store.clean();
    if (store.loadData(data + "/QZModelGeneralSettings.0.attributes.xml", 0) != 0) return false;
    store.setAutoRefresh(false, false);
    bool done = false;
    for (int step = 0; step < 100000 && !done; ++step) done = store.loadStep(data);
    store.setAutoRefresh(true, true);
    return done;
}

size_t modelCount(const QZModelController& store)
{
    size_t count = 0;
    for (const std::string& className : store.registeredClassNames()) count += store.modelsOfClass(className).size();
    return count;
}

void BM_LoadLargeProject(benchmark::State& state)
{
    const LargeProject& project = largeProject();
    if (!project.ready()) {
        state.SkipWithError("the large project could not be generated");
        return;
    }
    QZCatalogue::install();
    QZModelController* store = QZModelController::sharedInstance();
    size_t models = 0;
    QuietStandardError quiet;
    for (auto _ : state) {
        if (!loadProject(*store, project.data())) {
            state.SkipWithError("the load did not finish");
            break;
        }
        state.PauseTiming();
        models = modelCount(*store);
        store->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        state.ResumeTiming();
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["models_per_second"] =
        benchmark::Counter(static_cast<double>(models), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
