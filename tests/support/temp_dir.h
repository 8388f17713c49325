#pragma once
// A fresh folder per test, removed with everything in it when the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace eng::testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvo-test-XXXXXX").string();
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

// A folder of this test process alone, with a trailing '/': ctest runs tests in parallel
// processes, so fixed names under the shared temporary folder would race. Removed at exit.
inline const std::string& ProcessTempDir() {
    struct Folder {
        std::string path;
        Folder() {
            auto p =
                std::filesystem::temp_directory_path() / ("sorvo-test-" + std::to_string(getpid()));
            std::filesystem::create_directories(p);
            path = p.string() + "/";
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

}  // namespace eng::testing_support
