/*
 * Checks that RegularFile::read loads a whole file into a string only when its size is within a
 * byte limit. Otherwise it is expected to fail, leave the output empty and report an error naming
 * the limit. A directory is expected to be refused as not a regular file. Every case rewrites the
 * same file in one temporary directory.
 */
#include "engine/base/RegularFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Sizes around the limit and around the growth steps of the read.
TEST(RegularFileTest, ReadsWholeFilesUpToTheLimitAndRefusesLargerOnes)
{
    testing_support::TempDir dir;
    struct Case {
        size_t size;
        size_t limit;
        bool read;
    };
    // Each row gives the file size, the limit and whether the read should succeed. A size equal to
    // the limit still succeeds, and one byte more fails, as 100 and 101 against 100 show.
    const Case cases[] = {
        {0, 100, true},          {1, 100, true},     {100, 100, true}, {101, 100, false},
        {4096, 1 << 20, true},   {200000, 1 << 20, true}, {200000, 199999, false},
    };
    for (const Case& c : cases) {
        std::string bytes(c.size, '\0');
        // A repeating a..z pattern, so a read that dropped, doubled or shifted a span would
        // compare unequal.
        for (size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        dir.write("file", bytes);
        // Prefilled so the checks show that read replaces the string rather than appending, and
        // empties it on refusal.
        std::string content = "left over";
        std::string error;
        const bool read = RegularFile::read(dir.file("file"), content, &error, c.limit);
        EXPECT_EQ(read, c.read) << c.size << " / " << c.limit;
        if (c.read) {
            EXPECT_EQ(content, bytes) << c.size;
        } else {
            EXPECT_TRUE(content.empty());
            EXPECT_EQ(error, "larger than " + std::to_string(c.limit) + " bytes");
        }
    }
}

TEST(RegularFileTest, AFolderIsNoFile)
{
    testing_support::TempDir dir;
    std::string content;
    std::string error;
    EXPECT_FALSE(RegularFile::read(dir.path(), content, &error));
    EXPECT_EQ(error, "not a regular file");
}

} // namespace
