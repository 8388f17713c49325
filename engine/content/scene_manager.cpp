/*
 * Keeps the build list and the active scene, and swaps scenes either at once or in steps at frame
 * ends. Both ways parse the file and build its objects unawakened, then meet in ReplaceScene,
 * which removes the old scene and wakes the new one. Because building comes first, a broken file
 * leaves the old scene running. The build list, active scene, content check and minimum step are
 * shared by the whole process, while the queue of async loads is a service of each World.
 */
#include "engine/content/scene_manager.h"

#include "engine/core/math.h"

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/services/log.h"
#include "engine/services/memory.h"

namespace eng {

namespace {

std::vector<SceneInfo>& buildList() {
    static std::vector<SceneInfo> list;
    return list;
}
SceneInfo& activeScene() {
    static SceneInfo s;
    return s;
}
SceneManager::ContentCheck& contentCheck() {
    static SceneManager::ContentCheck check = nullptr;
    return check;
}

// Zero means that steps are not held back.
double& minimumStepSeconds() {
    static double seconds = 0;
    return seconds;
}

// Countdown kept as a World service, so that one FrameEnd system serves all scene changes of that
// World.
struct FreedMemoryReturn {
    int framesLeft = 0;
    int systemId = 0;
};

void ReplaceScene(World& world, const SceneInfo& info, const std::vector<Ref<GameObject>>& staged) {
    // Staged roots are not live yet, so only the old scene's objects go.
    world.DestroySceneObjects();
    // Set before the new objects wake, so their callbacks already see the new scene as the active
    // one.
    activeScene() = info;
    ContentLoader::Activate(world, staged);
    // Runs after Activate, so assets that the new objects hold, including any they took on waking,
    // are kept.
    Assets::ReleaseUnused();  // what only the old scene used
    // The GPU lets go of released textures once a frame no longer draws with them: hand the memory
    // back after the next two frames.
    auto& trim = world.Service<FreedMemoryReturn>();
    // The system counts 2, 1, 0 and returns the memory on reaching 0. Another scene change in
    // between starts again at 2.
    trim.framesLeft = 2;
    if (!trim.systemId)
        trim.systemId = world.AddSystem(Phase::FrameEnd, [&trim] {
            if (trim.framesLeft > 0 && --trim.framesLeft == 0) ReturnFreedMemory();
        });
}

// Loads in steps, one per frame end: read, parse, build, then activate when allowed.
struct AsyncLoads {
    // A load in progress. The caller shares op and polls it; info is a copy, so a new build list
    // does not disturb a running load.
    struct Job {
        std::shared_ptr<AsyncOperation> op;
        SceneInfo info;
        // 0 reads the text, 1 parses it, 2 builds the objects, 3 waits for permission and
        // activates.
        int stage = 0;
        double stageStarted = 0;  // world time at which the current step began
        std::string text;
        nlohmann::json document;
        std::vector<Ref<GameObject>> staged;  // held weakly: they may go before activation
    };
    std::vector<Job> jobs;
    int systemId = 0;
};

}  // namespace

void SceneManager::LoadBuildList(const std::string& ref) {
    nlohmann::json doc = ContentLoader::ParseFile(ref);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(ref, "", "scenes", "expected a \"scenes\" list");
    // Collected locally and handed over at the end, so a bad entry throws with the current build
    // list untouched.
    std::vector<SceneInfo> scenes;
    for (auto& s : doc["scenes"]) {
        // Each earlier entry was pushed, so the size is the index of the entry being read.
        const std::string field = "scenes[" + std::to_string(scenes.size()) + "]";
        // is_object must come first, since value() throws on other types. A missing key yields
        // null, which fails is_string like a wrong type does.
        if (!s.is_object() || !s.value("name", nlohmann::json()).is_string() ||
            !s.value("file", nlohmann::json()).is_string())
            throw ContentError(ref, "", field, "each scene needs a \"name\" and a \"file\"");
        std::string name = s["name"].get<std::string>();
        // Scenes are opened by name: a second entry of a name could never be reached.
        for (const SceneInfo& earlier : scenes)
            if (earlier.name == name)
                throw ContentError(ref, "", field,
                                   "the name '" + name + "' is taken already by scenes[" +
                                       std::to_string(&earlier - scenes.data()) + "]");
        // The 0 is provisional; SetBuildList numbers the entries by position.
        scenes.push_back({std::move(name), s["file"].get<std::string>(), 0});
    }
    SetBuildList(std::move(scenes));
}

void SceneManager::SetBuildList(std::vector<SceneInfo> scenes) {
    for (size_t i = 0; i < scenes.size(); ++i) scenes[i].buildIndex = static_cast<int>(i);
    buildList() = std::move(scenes);
}

const std::vector<SceneInfo>& SceneManager::BuildList() {
    return buildList();
}

// The pointer leads into the build list, so it does not survive a call to SetBuildList.
const SceneInfo* SceneManager::Find(const std::string& name) {
    for (auto& s : buildList())
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::Find(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList().size())) return nullptr;
    return &buildList()[buildIndex];
}

const SceneInfo& SceneManager::ActiveScene() {
    return activeScene();
}

void SceneManager::SetContentCheck(ContentCheck check) {
    contentCheck() = check;
}

void SceneManager::SetMinimumStepSeconds(double seconds) {
    minimumStepSeconds() = seconds < 0 ? 0 : seconds;
}

double SceneManager::MinimumStepSeconds() {
    return minimumStepSeconds();
}

static void LoadSceneInfo(World& world, const SceneInfo* info, const std::string& what) {
    if (!info) throw ContentError("build.json", "", "", "no scene " + what + " in the build list");
    // Parsing and building may throw; the old scene has not been touched at this point.
    auto staged =
        ContentLoader::BuildStaged(world, ContentLoader::ParseFile(info->file), info->file);
    ReplaceScene(world, *info, std::vector<Ref<GameObject>>(staged.begin(), staged.end()));
}

void SceneManager::LoadScene(World& world, const std::string& name) {
    LoadSceneInfo(world, Find(name), "'" + name + "'");
}
void SceneManager::LoadScene(World& world, int index) {
    LoadSceneInfo(world, Find(index), std::to_string(index));
}

static std::shared_ptr<AsyncOperation> StartAsync(World& world, const SceneInfo* info,
                                                  const std::string& what);

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(World& world,
                                                             const std::string& name) {
    return StartAsync(world, Find(name), "'" + name + "'");
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(World& world, int index) {
    return StartAsync(world, Find(index), std::to_string(index));
}

class SceneManagerAccess {
public:
    static void Set(AsyncOperation& op, float progress, bool done) {
        op.progress_ = progress;
        op.done_ = done;
    }
    // Marks the operation done but leaves its progress where it was, so being done does not by
    // itself mean success.
    static void Fail(AsyncOperation& op, const std::string& error) {
        op.error_ = error;
        op.done_ = true;
    }
};

// Moves each job on by at most one stage per call. The queue is moved out first because activation
// runs callbacks that may start another load, and pushing to the vector being walked would
// invalidate the loop.
static void Advance(World& world, AsyncLoads& loads) {
    auto jobs = std::move(loads.jobs);
    loads.jobs.clear();
    std::vector<AsyncLoads::Job> keep;
    for (auto& job : jobs) {
        // Stays valid after the job is moved into keep, because the moved shared_ptr still owns
        // the operation.
        AsyncOperation& op = *job.op;
        // Only the first three stages wait. With a minimum of 0.5, a stage begun at world time 10
        // runs no earlier than 10.5.
        if (job.stage < 3 && world.time() - job.stageStarted < minimumStepSeconds()) {
            keep.push_back(std::move(job));
            continue;
        }
        try {
            switch (job.stage) {
                case 0: {
                    if (contentCheck()) {
                        const SceneManager::ContentState state = contentCheck()(job.info.name);
                        if (!state.error.empty())
                            throw ContentError(job.info.file, "", "", state.error);
                        if (!state.ready) {
                            // Fetching fills the first 0.3 of the progress: half fetched shows
                            // 0.15. The stage is not advanced, so the check is asked again on the
                            // next call.
                            SceneManagerAccess::Set(op, 0.3f * Clamp01(state.fetched), false);
                            keep.push_back(std::move(job));
                            continue;
                        }
                    }
                    std::string error;
                    if (!Assets::ReadText(job.info.file, &job.text, &error))
                        throw ContentError(job.info.file, "", "", error);
                    SceneManagerAccess::Set(op, 0.3f, false);
                    break;
                }
                case 1:
                    job.document = ContentLoader::ParseText(job.text, job.info.file);
                    SceneManagerAccess::Set(op, 0.6f, false);
                    break;
                case 2:
                    // Kept as Ref because the objects wait across frames, and a plain pointer
                    // could outlive its object.
                    for (GameObject* g :
                         ContentLoader::BuildStaged(world, job.document, job.info.file))
                        job.staged.emplace_back(g);
                    SceneManagerAccess::Set(op, 0.9f, false);
                    break;
                default:
                    // Progress rests at 0.9 and the built objects stay asleep until the caller
                    // allows activation.
                    if (!op.allowSceneActivation) {
                        keep.push_back(std::move(job));
                        continue;
                    }
                    ReplaceScene(world, job.info, job.staged);
                    // Set once the new scene is awake; the job is then dropped, as continue skips
                    // the push into keep.
                    SceneManagerAccess::Set(op, 1.0f, true);
                    continue;
            }
            ++job.stage;
            job.stageStarted = world.time();
            keep.push_back(std::move(job));
        } catch (const std::exception& e) {
            // A failed load must not take the other loads (or the frame) down with it.
            LogError(e.what());
            SceneManagerAccess::Fail(op, e.what());
        }
    }
    // New loads go behind the older ones, which keeps the queue in starting order.
    for (auto& j : loads.jobs) keep.push_back(std::move(j));  // started during activation
    loads.jobs = std::move(keep);
}

static std::shared_ptr<AsyncOperation> StartAsync(World& world, const SceneInfo* info,
                                                  const std::string& what) {
    // Unlike LoadScene, which throws for an unknown scene, this logs and returns null, so callers
    // must test the result.
    if (!info) {
        LogError("no scene " + what + " in the build list");
        return nullptr;
    }
    auto& loads = world.Service<AsyncLoads>();
    // Zero marks the system as not yet added; it is added with the first load and stays for later
    // ones.
    if (!loads.systemId)
        loads.systemId =
            world.AddSystem(Phase::FrameEnd, [&world, &loads] { Advance(world, loads); });
    auto op = std::make_shared<AsyncOperation>();
    loads.jobs.push_back({op, *info});
    // The minimum step time of the first stage counts from the request.
    loads.jobs.back().stageStarted = world.time();
    return op;
}

}  // namespace eng
