/*
 * Loads scenes into a World by build index and by name, both at once and spread over frames, using
 * the small build list and scenes under tests/data. The asset root, build list, content check and
 * probe log are shared by the whole program, so the fixture saves what it replaces and puts it
 * back. The async tests step the world by hand and read the operation's progress after each step.
 * The probe log then tells which callbacks of the old and the new scene ran, and in which frame.
 */
#include "engine/content/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/services/log.h"
#include "tests/engine/core/lifecycle_probe.h"

namespace eng {
namespace {

using test::ProbeLog;

constexpr float kDt = 1.0f / 60.0f;

// Matches the full "label.Callback" text in any frame since the last Clear, so it tells that a
// callback ran but not when; ProbeLog::At gives the order within a frame.
bool Logged(const std::string& text) {
    auto& e = ProbeLog::Events();
    return std::any_of(e.begin(), e.end(),
                       [&](const test::ProbeEvent& p) { return p.text == text; });
}

class SceneManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Both values are saved before anything is replaced, and the root is set before the build
        // list is read, as "build.json" is named relative to it.
        oldRoot = Assets::Root();
        oldBuildList = SceneManager::BuildList();
        Assets::SetRoot(std::string(SORVO_SOURCE_DIR) + "/tests/data");
        SceneManager::LoadBuildList("build.json");
        ProbeLog::Clear();
    }
    void TearDown() override {
        // Other tests read the real content and build list.
        SceneManager::SetBuildList(oldBuildList);
        Assets::SetRoot(oldRoot);
        ProbeLog::Clear();
    }
    std::string oldRoot;
    std::vector<SceneInfo> oldBuildList;
    World world;
};

TEST_F(SceneManagerTest, BuildListGivesIndicesAndNames) {
    ASSERT_EQ(SceneManager::BuildList().size(), 2u);
    ASSERT_NE(SceneManager::Find("Lobby"), nullptr);
    EXPECT_EQ(SceneManager::Find("Lobby")->buildIndex, 0);
    EXPECT_EQ(SceneManager::Find("Lobby")->file, "scenes/lobby.json");
    ASSERT_NE(SceneManager::Find(1), nullptr);
    EXPECT_EQ(SceneManager::Find(1)->name, "Game");
    EXPECT_EQ(SceneManager::Find(2), nullptr);
    EXPECT_EQ(SceneManager::Find(-1), nullptr);
    EXPECT_EQ(SceneManager::Find("Nowhere"), nullptr);

    // LoadScene swaps the scenes before it returns: GameRoot and LobbyRoot are looked up with no
    // Step in between.
    SceneManager::LoadScene(world, 1);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Game");
    EXPECT_NE(world.Find("GameRoot"), nullptr);
    SceneManager::LoadScene(world, "Lobby");
    EXPECT_EQ(SceneManager::ActiveScene().buildIndex, 0);
    EXPECT_EQ(world.Find("GameRoot"), nullptr);
    EXPECT_NE(world.Find("LobbyRoot"), nullptr);
    EXPECT_THROW(SceneManager::LoadScene(world, "Nowhere"), ContentError);
    EXPECT_THROW(SceneManager::LoadScene(world, 7), ContentError);
    EXPECT_NE(world.Find("LobbyRoot"), nullptr);  // a failed load changes nothing

    LogCapture log;
    // Where LoadScene throws, the async form logs and returns null, so a caller has to test the
    // operation before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync(world, "Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(world, 9), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    SceneManager::LoadScene(world, "Lobby");
    GameObject& keeper = world.CreateObject("Keeper");
    keeper.AddComponent<test::LifecycleProbe>("keeper");
    keeper.DontDestroyOnLoad();
    // The Ref turns false once the object is destroyed, which shows the end of this very object
    // rather than of its name.
    Ref<GameObject> lobby(world.Find("LobbyRoot"));
    ASSERT_TRUE(lobby);

    auto op = SceneManager::LoadSceneAsync(world, "Game");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    // Three steps of 0.3 reach 0.9, and the remaining three frames stay there because activation
    // is held back.
    const float held[] = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (float expected : held) {
        world.Step(kDt);
        EXPECT_FLOAT_EQ(op->progress(), expected) << "frame " << world.frameCount();
        EXPECT_FALSE(op->isDone());
        // The new scene is built but out of sight and asleep; the old one runs on.
        EXPECT_EQ(world.Find("GameRoot"), nullptr);
        EXPECT_TRUE(lobby);
        EXPECT_FALSE(Logged("game.Awake"));
        EXPECT_EQ(SceneManager::ActiveScene().name, "Lobby");
    }
    EXPECT_TRUE(Logged("lobby.Update"));

    op->allowSceneActivation = true;
    world.Step(kDt);
    // Read after the Step, this is the number of the frame that has just run, the one in which the
    // scenes changed.
    const uint64_t activated = world.frameCount();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->error().empty());
    EXPECT_EQ(SceneManager::ActiveScene().name, "Game");
    EXPECT_FALSE(lobby);
    EXPECT_TRUE(Logged("lobby.OnDestroy"));
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_FALSE(Logged("keeper.OnDisable"));
    ASSERT_NE(world.Find("GameRoot"), nullptr);
    EXPECT_NE(world.Find("GameCamera"), nullptr);
    // The old scene gets its whole frame, Update and LateUpdate, before it is torn down, and only
    // then does the new one wake. Start is absent because it waits for the next frame.
    EXPECT_EQ(ProbeLog::At(activated),
              (std::vector<std::string>{"lobby.Update", "keeper.Update", "lobby.LateUpdate",
                                        "keeper.LateUpdate", "lobby.OnDisable", "lobby.OnDestroy",
                                        "game.Awake", "game.OnEnable"}));
    world.Step(kDt);
    EXPECT_TRUE(Logged("game.Start"));
    // Keeper and two roots of the new scene; nothing of the lobby is left.
    EXPECT_EQ(world.roots().size(), 3u);
}

TEST_F(SceneManagerTest, AFailedAsyncLoadReportsAndLeavesTheSceneAsItWas) {
    // The entries carry no index; their place in the list gives it, so 1 below means "Broken".
    SceneManager::SetBuildList(
        {{"Lobby", "scenes/lobby.json"}, {"Broken", "errors/dangling_ref.json"}});
    SceneManager::LoadScene(world, "Lobby");
    const size_t before = world.objectCount();
    LogCapture log;
    // The scene is in the build list, so an operation is returned and the failure only shows while
    // stepping. isDone() turns true for a failed load too; error() tells the two apart.
    auto op = SceneManager::LoadSceneAsync(world, 1);
    ASSERT_NE(op, nullptr);
    // The bound ends the loop even if the operation never finishes, and the next check then fails
    // instead of hanging.
    for (int i = 0; i < 5 && !op->isDone(); ++i) world.Step(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(op->error().find("errors/dangling_ref.json"), std::string::npos) << op->error();
    EXPECT_TRUE(log.Contains("Root/Nobody"));
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_NE(world.Find("LobbyRoot"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Lobby");
}

// Files fetched when first needed: the load waits for them with its progress below the read's,
// then goes on; a fetch that fails fails the load with its reason and leaves the scene as it was.
struct FetchState {
    static inline int framesLeft = 0;
    static inline std::string error;
    static inline std::vector<std::string> asked;
    static SceneManager::ContentState Check(const std::string& scene) {
        asked.push_back(scene);
        // An error wins over any frames still left.
        if (!error.empty()) return {false, 0, error};
        // With framesLeft at 2, the first call reports 0.5, the second 1.0, both still not ready,
        // and the third falls through to the default, ready state. A start above 3 would give a
        // negative progress.
        if (framesLeft > 0) return {false, 1.0f - 0.5f * static_cast<float>(--framesLeft), ""};
        return {};
    }
};

TEST_F(SceneManagerTest, AsyncLoadWaitsForContentFetchedLater) {
    SceneManager::LoadScene(world, "Lobby");
    SceneManager::SetContentCheck(FetchState::Check);
    FetchState::framesLeft = 2;
    FetchState::error.clear();
    FetchState::asked.clear();
    auto op = SceneManager::LoadSceneAsync(world, "Game");
    ASSERT_NE(op, nullptr);
    // The fetch fills the first 0.3 of the progress: 0.5 gives 0.15 and 1.0 gives 0.3. In the
    // third frame the content is ready and the load's own first step also stands at 0.3, then 0.6
    // follows as in an ordinary load.
    const float progress[] = {0.15f, 0.3f, 0.3f, 0.6f};
    for (float expected : progress) {
        world.Step(kDt);
        EXPECT_FLOAT_EQ(op->progress(), expected) << "frame " << world.frameCount();
    }
    EXPECT_EQ(FetchState::asked.front(), "Game");
    for (int i = 0; i < 5 && !op->isDone(); ++i) world.Step(kDt);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Game");

    FetchState::error = "cannot download content/lobby.pack (404)";
    LogCapture log;
    auto failed = SceneManager::LoadSceneAsync(world, "Lobby");
    for (int i = 0; i < 5 && !failed->isDone(); ++i) world.Step(kDt);
    EXPECT_TRUE(failed->isDone());
    EXPECT_NE(failed->error().find("(404)"), std::string::npos) << failed->error();
    EXPECT_NE(failed->error().find("scenes/lobby.json"), std::string::npos) << failed->error();
    EXPECT_EQ(SceneManager::ActiveScene().name, "Game");
    // TearDown leaves the check in place and its error is still set, so it has to be taken out
    // here or later async loads would fail.
    SceneManager::SetContentCheck(nullptr);
}

}  // namespace
}  // namespace eng
