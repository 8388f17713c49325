/*
 * Makes a uniquely named folder under the system's temporary directory on construction and deletes
 * it recursively on destruction, so the folder lives as long as the object.
 */
#pragma once
// A fresh folder per test, removed with everything in it when the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace eng::testing_support {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvo-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and afterwards the
        // pattern holds the real name.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace eng::testing_support
