// When a watched file's save is told: once, after the last write of a burst has rested, and not
// while the file is missing between an editor's delete and rename.
#include "engine/services/file_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(FileWatcher, TellsEachSettledSaveOnce) {
    testing_support::TempDir dir;
    const std::string path = dir.File("machine.json");
    Write(path, "one");
    FileWatcher watcher(path, 0.5);
    EXPECT_FALSE(watcher.Poll(0));
    EXPECT_FALSE(watcher.Poll(1));  // unchanged since it was made

    Write(path, "two!");
    EXPECT_FALSE(watcher.Poll(2));    // seen
    EXPECT_FALSE(watcher.Poll(2.3));  // not yet rested
    EXPECT_TRUE(watcher.Poll(2.6));
    EXPECT_FALSE(watcher.Poll(5));  // told once

    // A burst of writes: told once, after the last has rested.
    Write(path, "three");
    EXPECT_FALSE(watcher.Poll(6));
    Write(path, "three, more");
    EXPECT_FALSE(watcher.Poll(6.4));
    Write(path, "three, more and more");
    EXPECT_FALSE(watcher.Poll(6.8));
    EXPECT_FALSE(watcher.Poll(7.2));
    EXPECT_TRUE(watcher.Poll(7.4));
    EXPECT_FALSE(watcher.Poll(9));
}

TEST(FileWatcher, AFileReplacedByRenameIsOneSaveAndAMissingOneNone) {
    testing_support::TempDir dir;
    const std::string path = dir.File("machine.json");
    Write(path, "same size");
    FileWatcher watcher(path, 0.2);
    EXPECT_FALSE(watcher.Poll(0));

    std::filesystem::remove(path);
    EXPECT_FALSE(watcher.Poll(1));
    EXPECT_FALSE(watcher.Poll(2));  // missing for long: nothing to read, nothing told
    // The new file, of the same size, renamed into place; its time differs from the old one's.
    const std::string next = dir.File("machine.json.new");
    Write(next, "SAME SIZE");
    std::filesystem::last_write_time(
        next, std::filesystem::last_write_time(next) + std::chrono::seconds(1));
    std::filesystem::rename(next, path);
    EXPECT_FALSE(watcher.Poll(3));
    EXPECT_TRUE(watcher.Poll(3.5));
    EXPECT_FALSE(watcher.Poll(4));
}

}  // namespace
}  // namespace eng
