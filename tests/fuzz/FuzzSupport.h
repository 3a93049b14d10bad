#pragma once

// What the fuzz targets share: a private folder for the files an input
// becomes, and a way to stop at a wrong result that the sanitizers would
// not see.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz_support {

// One folder for the whole run, made on first use; in memory where there
// is such a file system, since the progress store syncs every write.
inline const std::string& folder()
{
    // A plain array outlives every destructor that runs at exit.
    static char made[32] = "/dev/shm/qzfuzz-XXXXXX";
    static const std::string path = [] {
        if (!mkdtemp(made)) {
            std::strcpy(made, "/tmp/qzfuzz-XXXXXX");
            if (!mkdtemp(made)) std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return std::string(made);
    }();
    return path;
}

inline void writeFile(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

// A finding that is not a crash: say what, then stop as a crash would.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz_support
