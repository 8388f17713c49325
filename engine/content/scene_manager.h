#pragma once
// The build list gives scenes their indices and names; scenes load synchronously or across frames.
// Build list file (content/build.json):
//   { "scenes": [ { "name": "Lobby", "file": "scenes/lobby.json" }, ... ] }
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/world.h"

namespace eng {

struct SceneInfo {
    std::string name;
    std::string file;
    int buildIndex = -1;
};

// A scene being loaded in the background. Progress rises to 0.9 while the file is read and built;
// it stops there until activation is allowed; activation happens at the end of a frame.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& error() const { return error_; }

private:
    friend class SceneManagerAccess;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

class SceneManager {
public:
    // Reads the build list; throws ContentError on a broken file.
    static void LoadBuildList(const std::string& ref = "build.json");
    static void SetBuildList(std::vector<SceneInfo> scenes);
    static const std::vector<SceneInfo>& BuildList();
    static const SceneInfo* Find(const std::string& name);
    static const SceneInfo* Find(int buildIndex);

    // Replaces the scene now, keeping objects marked to survive; throws ContentError.
    static void LoadScene(World& world, const std::string& name);
    static void LoadScene(World& world, int buildIndex);
    // Nullptr (with the reason logged) when no such scene exists.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(World& world, const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(World& world, int buildIndex);

    static const SceneInfo& ActiveScene();

    // Where a scene's files may arrive after start-up (the browser fetches each machine's art and
    // sounds when first needed): a background load waits until `check` says they are here, its
    // progress rising meanwhile, and fails with the check's error. Without a check (the default,
    // and nullptr restores it) every file is there from the start.
    struct ContentState {
        bool ready = true;
        float fetched = 1;  // 0 ... 1 while not ready
        std::string error;  // the fetch failed: the load fails with this
    };
    using ContentCheck = ContentState (*)(const std::string& sceneName);
    static void SetContentCheck(ContentCheck check);

    // Each step of a background load (read, parse, build) takes at least this many seconds of
    // world time; 0, the default, is as fast as the frames go. Tests and previews use it to see a
    // slow load.
    static void SetMinimumStepSeconds(double seconds);
    static double MinimumStepSeconds();
};

}  // namespace eng
