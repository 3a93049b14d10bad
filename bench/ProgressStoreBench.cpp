// The progress store on a file far beyond any game's progress (100 MB of
// entries): the user store reads it as the player does at start and saves
// what it kept, against the floor: pugixml alone reading the same file and
// writing it back. Each runs in a process of its own, so that its peak memory
// shows ("read_peak_mb" reading alone, "peak_mb" reading and saving,
// "floor_peak_mb"); the goal is a peak within 400 MB.
#include "engine/platform/CCUserDefault.h"

#include "FloorComparison.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The file in a temporary folder, removed when the run ends.
class HugeProgressFile {
public:
    explicit HugeProgressFile(size_t bytes) : m_folder("qz-progress-bench")
    {
        if (m_folder.path().empty()) return;
        std::ofstream out(original(), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n";
        const std::string value(64, '7');
        size_t written = 0;
        for (int i = 0; written < bytes; ++i) {
            const std::string entry =
                "  <entry key=\"ScreenPlayed-World " + std::to_string(i) + "\" value=\"" + value + "\" />\n";
            out << entry;
            written += entry.size();
        }
        out << "</userDefaultRoot>\n";
        m_ready = static_cast<bool>(out);
    }
    HugeProgressFile(const HugeProgressFile&) = delete;
    HugeProgressFile& operator=(const HugeProgressFile&) = delete;

    bool ready() const { return m_ready; }
    std::string original() const { return (m_folder.path() / "original.xml").string(); }
    // The store's own folder, emptied and given a fresh copy of the file.
    std::string freshStore() const
    {
        const fs::path store = m_folder.path() / "store";
        std::error_code ignored;
        fs::remove_all(store, ignored);
        fs::create_directories(store, ignored);
        fs::copy_file(original(), store / "UserDefault.xml", ignored);
        return (store / "UserDefault.xml").string();
    }

private:
    bench::TemporaryFolder m_folder;
    bool m_ready = false;
};

struct ChildRun {
    bool ok = false;
    double peakBytes = 0;
};

// The work in a child process: whether it succeeded and the child's peak
// resident memory.
template <class Work> ChildRun inChild(Work work)
{
    ChildRun run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    return run;
}

void BM_ProgressFileFarBeyondAnyGame(benchmark::State& state)
{
    static const HugeProgressFile file(static_cast<size_t>(state.range(0)) << 20);
    if (!file.ready()) {
        state.SkipWithError("the progress file could not be written");
        return;
    }
    bench::FloorComparison comparison(state);
    ChildRun reading;
    ChildRun subject;
    ChildRun floor;
    const auto readAndSave = [](const std::string& path, bool save) {
        engine::CCUserDefault::setFilePath(path);
        engine::CCUserDefault::purgeSharedUserDefault();
        engine::CCUserDefault* store = engine::CCUserDefault::sharedUserDefault();
        return !save || store->flush();
    };
    for (auto _ : state) {
        reading = inChild([&] { return readAndSave(file.freshStore(), false); });
        const std::string path = file.freshStore();
        comparison.subject([&] { subject = inChild([&] { return readAndSave(path, true); }); });
        comparison.floor([&] {
            floor = inChild([&] {
                pugi::xml_document document;
                return document.load_file(file.original().c_str()) && document.save_file(path.c_str());
            });
        });
        if (!reading.ok || !subject.ok || !floor.ok) {
            state.SkipWithError("a read or save failed");
            break;
        }
    }
    comparison.report();
    state.counters["read_peak_mb"] = reading.peakBytes / (1 << 20);
    state.counters["peak_mb"] = subject.peakBytes / (1 << 20);
    state.counters["floor_peak_mb"] = floor.peakBytes / (1 << 20);
}
BENCHMARK(BM_ProgressFileFarBeyondAnyGame)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
