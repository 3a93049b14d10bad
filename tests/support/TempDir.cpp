/*
 * Creates a uniquely named folder with mkdtemp, which fills in the X's of the pattern in place,
 * and removes the whole tree on destruction without throwing.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qztest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void TempDir::write(const std::string& name, const std::string& content) const
{
    const std::filesystem::path path = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(path.parent_path());
    // A file that cannot be opened is skipped without any report.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace testing_support
