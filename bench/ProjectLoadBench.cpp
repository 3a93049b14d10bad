// Project loading: a full load of a large synthetic project (thousands of
// models over numbered files) the way the loading sequence runs it, against
// the floor: reading the same files and parsing them with pugixml alone
// (with the reader's own parse options). Sizes grow about four times a step,
// so a steady ratio shows the load grows linearly.
#include "engine/base/Base.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"

#include "FloorComparison.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generated project in a temporary folder, removed when the run ends.
class LargeProject {
public:
    explicit LargeProject(int sections)
    {
        std::string pattern = (fs::temp_directory_path() / "qz-load-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_folder = pattern;
        const fs::path source = QZ_SOURCE_DIR;
        const std::string command = "/usr/bin/python3 '" + (source / "tools/qzgen/qzgen.py").string() +
                                    "' large --sections " + std::to_string(sections) + " --out '" +
                                    m_folder.string() + "' > /dev/null";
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

const LargeProject& largeProject(int sections)
{
    static std::map<int, std::unique_ptr<LargeProject>> projects;
    auto& project = projects[sections];
    if (!project) project = std::make_unique<LargeProject>(sections);
    return *project;
}

// The floor: every project file read and parsed, nothing built from it.
size_t parseEveryFile(const std::string& data)
{
    size_t nodes = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().extension() != ".xml") continue;
        std::FILE* file = std::fopen(entry.path().c_str(), "rb");
        if (!file) continue;
        std::string content(static_cast<size_t>(entry.file_size()), '\0');
        const size_t read = std::fread(content.data(), 1, content.size(), file);
        std::fclose(file);
        pugi::xml_document document;
        if (document.load_buffer_inplace(content.data(), read, pugi::parse_default | pugi::parse_ws_pcdata_single))
            nodes += document.first_child() ? 1 : 0;
    }
    return nodes;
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

// Heap bytes in use (glibc): what the loaded models hold, read before and after.
double heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

size_t modelCount(const QZModelController& store)
{
    size_t count = 0;
    for (const std::string& className : store.registeredClassNames()) count += store.modelsOfClass(className).size();
    return count;
}

void BM_LoadLargeProject(benchmark::State& state)
{
    const LargeProject& project = largeProject(static_cast<int>(state.range(0)));
    if (!project.ready()) {
        state.SkipWithError("the large project could not be generated");
        return;
    }
    QZCatalogue::install();
    QZModelController* store = QZModelController::sharedInstance();
    size_t models = 0;
    QuietStandardError quiet;
    bench::FloorComparison comparison(state);
    bool loaded = true;
    double heldBytes = 0;
    for (auto _ : state) {
        const double before = heapBytesInUse();
        comparison.subject([&] { loaded = loadProject(*store, project.data()); });
        heldBytes = heapBytesInUse() - before;
        if (!loaded) {
            state.SkipWithError("the load did not finish");
            break;
        }
        models = modelCount(*store);
        store->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        comparison.floor([&] { benchmark::DoNotOptimize(parseEveryFile(project.data())); });
    }
    comparison.report();
    state.counters["models"] = static_cast<double>(models);
    // The footprint of a loaded model: the passes over the models feel it.
    if (models) state.counters["heap_bytes_per_model"] = heldBytes / static_cast<double>(models);
    state.counters["models_per_second"] =
        benchmark::Counter(static_cast<double>(models), benchmark::Counter::kIsIterationInvariantRate);
}
// About 1k, 5k, 19k and 76k models.
BENCHMARK(BM_LoadLargeProject)->Arg(50)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
