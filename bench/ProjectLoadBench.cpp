// Project loading: a full load of a large synthetic project (thousands of
// models over numbered files) the way the player runs it, against the floor:
// reading the same files and parsing them with pugixml alone (with the
// reader's own parse options). As in the player, the process works in the
// game folder, the files go by their relative names through the engine's
// resource folder (so every name is checked to stay inside it), and the C
// library hands memory back as the program sets it while loading. Sizes grow
// about four times a step, so a steady ratio shows the load grows linearly.
// Each run checks that every project file was read by its name below the game
// folder, through the folder's walk, so that the benchmark times what the
// player does (CTest runs the smallest size once for that check).
#include "desktop/MemorySettings.h"
#include "engine/base/Base.h"
#include "engine/base/Log.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"

#include "FloorComparison.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generated project in a temporary folder, removed when the run ends. The
// game folder lies as deep as a game in a player's home folder would: the
// check that a file stays inside it may walk every part of a path.
class LargeProject {
public:
    explicit LargeProject(int sections) : m_temporary("qz-load-bench")
    {
        if (m_temporary.path().empty()) return;
        m_folder = m_temporary.path() / "home" / "player" / "Games" / "Large Project";
        std::error_code error;
        fs::create_directories(m_folder, error);
        if (error) return;
        const fs::path source = QZ_SOURCE_DIR;
        const std::string command = "/usr/bin/python3 '" + (source / "tools/qzgen/qzgen.py").string() +
                                    "' large --sections " + std::to_string(sections) + " --out '" +
                                    m_folder.string() + "' > /dev/null";
        m_ready = std::system(command.c_str()) == 0 && fs::exists(data() + "/QZModelGeneralSettings.0.attributes.xml");
    }
    LargeProject(const LargeProject&) = delete;
    LargeProject& operator=(const LargeProject&) = delete;

    bool ready() const { return m_ready; }
    // The game folder, the one that holds data/.
    std::string folder() const { return m_folder.string(); }
    std::string data() const { return (m_folder / "data").string(); }

private:
    bench::TemporaryFolder m_temporary;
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

// The working directory in the game folder while it lives, and the engine's
// resource folder with it: the player is started there and names its files
// relative to it.
class InGameFolder {
public:
    explicit InGameFolder(const std::string& folder) : m_saved(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_entered = m_saved >= 0 && chdir(folder.c_str()) == 0;
        engine::CCFileUtils::purgeFileUtils(); // made again from the working directory, as at start
    }
    ~InGameFolder()
    {
        if (m_saved >= 0) {
            if (fchdir(m_saved) != 0) std::perror("fchdir");
            close(m_saved);
        }
        engine::CCFileUtils::purgeFileUtils();
    }
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

    bool entered() const { return m_entered; }

private:
    int m_saved;
    bool m_entered = false;
};

// The names the loader read its files by, from its log line for each file,
// while it lives.
class FilesRead {
public:
    FilesRead()
    {
        engine::setLogSink([this](const std::string& line) { take(line); });
    }
    ~FilesRead() { engine::setLogSink({}); }
    FilesRead(const FilesRead&) = delete;
    FilesRead& operator=(const FilesRead&) = delete;

    void clear() { m_names.clear(); }
    // Empty when every project file in `data` (a name relative to the game
    // folder) was read by its name below the game folder, which the resource
    // folder walks; else a file that was not.
    std::string missedTheWalk(const std::string& data) const
    {
        for (const std::string& name : m_names)
            if (!name.empty() && name.front() == '/') return name + " (by its full path)";
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = data + "/" + entry.path().filename().string();
            if (entry.path().extension() == ".xml" && !m_names.count(name)) return name + " (never read by that name)";
        }
        return std::string();
    }

private:
    void take(const std::string& line)
    {
        static const std::string loaded = "[QZModelController] load data(";
        static const std::string from = " from file: ";
        if (line.compare(0, loaded.size(), loaded) != 0) return;
        const size_t at = line.find(from);
        if (at != std::string::npos) m_names.insert(line.substr(at + from.size()));
    }

    std::set<std::string> m_names;
};

long minorPageFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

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
    InGameFolder inGameFolder(project.folder());
    if (!inGameFolder.entered()) {
        state.SkipWithError("the game folder could not be entered");
        return;
    }
    // The player's settings from its start until its first screen is open.
    MemorySettings::whileLoading();
    QZCatalogue::install();
    QZModelController* store = QZModelController::sharedInstance();
    size_t models = 0;
    QuietStandardError quiet;
    FilesRead filesRead;
    bench::FloorComparison comparison(state);
    bool loaded = true;
    double heldBytes = 0;
    long loadFaults = 0;
    long floorFaults = 0;
    for (auto _ : state) {
        filesRead.clear();
        const double before = heapBytesInUse();
        const long faultsBefore = minorPageFaults();
        comparison.subject([&] { loaded = loadProject(*store, "data"); });
        loadFaults += minorPageFaults() - faultsBefore;
        heldBytes = heapBytesInUse() - before;
        if (!loaded) {
            state.SkipWithError("the load did not finish");
            break;
        }
        const std::string missed = filesRead.missedTheWalk("data");
        if (!missed.empty()) {
            state.SkipWithError(("not read through the game folder's walk: " + missed).c_str());
            break;
        }
        models = modelCount(*store);
        store->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        const long floorBefore = minorPageFaults();
        comparison.floor([&] { benchmark::DoNotOptimize(parseEveryFile("data")); });
        floorFaults += minorPageFaults() - floorBefore;
    }
    // And the player's from then on, for whatever runs next.
    MemorySettings::afterLoading();
    comparison.report();
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0) {
        state.counters["page_faults"] = static_cast<double>(loadFaults) / iterations;
        state.counters["floor_page_faults"] = static_cast<double>(floorFaults) / iterations;
    }
    state.counters["models"] = static_cast<double>(models);
    // The footprint of a loaded model: the passes over the models feel it.
    if (models) state.counters["heap_bytes_per_model"] = heldBytes / static_cast<double>(models);
    state.counters["models_per_second"] =
        benchmark::Counter(static_cast<double>(models), benchmark::Counter::kIsIterationInvariantRate);
}
// About 1k, 5k, 19k and 76k models.
BENCHMARK(BM_LoadLargeProject)->Arg(50)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
