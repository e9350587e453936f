/*
 * Maps a file and compares it byte for byte, then checks that an empty file, a missing one and a
 * directory each fail with a message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/resources/MappedFile.h"
#include "support/TempDir.h"

TEST(MappedFileTest, MapsTheWholeFileAndRefusesWhatHasNoContents) {
    TempDir dir;
    const std::string path = dir.path() + "/face.bin";
    std::string bytes(70000, 'a');
    bytes[0] = '\x01';
    bytes.back() = '\xFE';
    // The temporary stream closes at the end of this statement, so all bytes are written before
    // the file is mapped.
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    auto file = engine::MappedFile::open(path, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), bytes);

    std::ofstream(dir.path() + "/empty.bin");
    for (const std::string& bad : {dir.path() + "/empty.bin", dir.path() + "/missing.bin", dir.path()}) {
        // Cleared for each path, so an old message can't pass for a new one.
        error.clear();
        EXPECT_FALSE(engine::MappedFile::open(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
