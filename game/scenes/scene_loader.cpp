/*
 * Runs scene loads as coroutines that show the panel, start the engine's load with activation held
 * back, move the bar in steps and then let the new scene in. The LoadScene overloads and
 * LoadSceneByName resolve their target through Lookup and end in PacedLoad; AsyncLoad is a
 * separate sequence with a fixed pace. Both sequences hold a BusyScope, so loading_ stays set
 * until they end and Busy turns away requests made meanwhile. AsyncShowForTime borrows the same
 * panel and bar without loading anything, and takes no part in the busy check.
 */
#include "game/scenes/scene_loader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/common/instance.h"
#include "game/scenes/simple_slider.h"
#include "game/windows/gui_controller.h"
#include "game/windows/gui_fader_v2.h"

SORVO_COMPONENT(SceneLoader)

eng::Ref<SceneLoader> SceneLoader::Instance;

namespace {

// Marks the loader busy for as long as a load's sequence lives, stopped early or not.
class BusyScope {
public:
    explicit BusyScope(SceneLoader* loader, bool* flag) : loader_(loader), flag_(flag) {
        *flag_ = true;
    }
    ~BusyScope() {
        // The flag is a member of the loader, so it may be written only while the loader still
        // exists; a sequence can be torn down after its loader.
        if (loader_) *flag_ = false;
    }
    // A copy would clear the flag when it died, while the original's load was still running.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    eng::Ref<SceneLoader> loader_;
    bool* flag_;
};

// Allows activation as soon as the load has come as far as it can without it.
bool AllowWhenReady(eng::AsyncOperation& op) {
    if (op.isDone() || op.allowSceneActivation) return true;
    // 0.9 is taken as the furthest point reachable with activation held back. Waiting for isDone()
    // here instead would wait for something that needs this permission first.
    if (op.progress() >= 0.9f) op.allowSceneActivation = true;
    return op.allowSceneActivation;
}

}  // namespace

void SceneLoader::Awake() {
    // The first loader stays; a later one removes its whole object and leaves Instance alone.
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

bool SceneLoader::PanelInUse() const {
    return LoadGroup && showLoader;
}

void SceneLoader::SetBar(float value) {
    if (showLoader)
        if (Sorvo::SimpleSlider* slider = simpleSlider.Get()) slider->SetValue(value);
}

// Starts the fade and returns at once, so callers go on while the panel is still fading.
void SceneLoader::HidePanel() {
    if (PanelInUse()) LoadGroup->FadeOut(0, nullptr);
}

// Returns a copy of the entry, so a coroutine can keep it across its waits without depending on
// the build list's storage. The caller formats asked, with quotes around a name and none around an
// index.
std::optional<eng::SceneInfo> SceneLoader::Lookup(const eng::SceneInfo* found,
                                                  const std::string& asked) {
    if (found) return *found;
    eng::LogError("SceneLoader: no scene " + asked + " in the build list; nothing loaded");
    Sorvo::WithInstance<Sorvo::GuiController>(
        [](Sorvo::GuiController& gui) { gui.ShowMessage("", "Coming soon!", 1.5f, nullptr); });
    return std::nullopt;
}

bool SceneLoader::Busy(const std::string& asked) const {
    if (!loading_) return false;
    eng::LogWarning("SceneLoader: a load is running; the load of " + asked + " is ignored");
    return true;
}

void SceneLoader::LoadScene(int scene) {
    StartCoroutine(AsyncLoadBeaty(scene));
}

void SceneLoader::LoadScene(int scene, std::function<void()> loadingCallBack) {
    // Stored before the load starts, because the sequence reads this member at its end rather than
    // carrying a callback of its own.
    LoadingCallBack = std::move(loadingCallBack);
    LoadScene(scene);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    // An unknown name ends here and starts no coroutine. A known one goes on by its build index,
    // which AsyncLoadBeaty looks up once more.
    if (auto info = Lookup(eng::SceneManager::Find(sceneName), "'" + sceneName + "'"))
        StartCoroutine(AsyncLoadBeaty(info->buildIndex));
}

void SceneLoader::LoadSceneByName(const std::string& scene) {
    StartCoroutine(AsyncLoadBeatyByName(scene));
}

void SceneLoader::ShowForTime(float progress, float waitTime) {
    StartCoroutine(AsyncShowForTime(progress, waitTime));
}

// A plain function, not a coroutine: the busy check and the lookup run at the call, and only
// PacedLoad's sequence is handed back. A busy loader yields an empty coroutine; a failed lookup
// yields a sequence that ends at once.
eng::Coroutine SceneLoader::AsyncLoadBeaty(int scene) {
    const std::string asked = std::to_string(scene);
    if (Busy(asked)) return eng::Coroutine();
    return PacedLoad(Lookup(eng::SceneManager::Find(scene), asked), asked);
}

eng::Coroutine SceneLoader::AsyncLoadBeatyByName(std::string scene) {
    const std::string asked = "'" + scene + "'";
    if (Busy(asked)) return eng::Coroutine();
    return PacedLoad(Lookup(eng::SceneManager::Find(scene), asked), asked);
}

eng::Coroutine SceneLoader::ShowPanel(float checkEvery) {
    if (!PanelInUse()) co_return;
    eng::Ref<Sorvo::GuiFader_v2> panel = LoadGroup;
    panel->gameObject().SetActive(true);
    // Shared with the fade's callback, which may still fire after this coroutine has been stopped
    // and its locals are gone.
    auto faded = std::make_shared<bool>(false);
    panel->FadeIn(0, [faded] { *faded = true; });
    // A panel destroyed in mid-fade might never report back, so its loss ends the wait too.
    while (!*faded && panel) {
        if (checkEvery > 0)
            co_await eng::WaitForSeconds{checkEvery};
        else
            co_await eng::NextFrame{};
    }
}

// The parameters are taken by value because the coroutine lives on after the call that made it;
// references could dangle after the first wait.
eng::Coroutine SceneLoader::PacedLoad(std::optional<eng::SceneInfo> scene, std::string asked) {
    if (!scene) co_return;
    // Comes after the scene check, so a failed lookup never marks the loader busy.
    BusyScope busy(this, &loading_);
    // An alias of the member, so ExpectedLoadTime() follows each adjustment below. The start value
    // of 1 second makes the first step wait 0.01 s.
    float& apprLoadTime = apprLoadTime_;
    apprLoadTime = 1.0f;
    const int steps = 100;
    double loadTime = 0;
    loadProgress = 0;
    SetBar(0);
    co_await ShowPanel(0);

    std::shared_ptr<eng::AsyncOperation> op =
        eng::SceneManager::LoadSceneAsync(world(), scene->buildIndex);
    if (op) {
        op->allowSceneActivation = false;
        double lastTime = eng::Time::timeAsDouble();
        while (!op->isDone() && loadProgress < 0.99f) {
            const double now = eng::Time::timeAsDouble();
            // Measured time, not the sum of the requested waits, so slow frames count in full.
            loadTime += now - lastTime;
            lastTime = now;
            loadProgress = std::clamp(loadProgress + 0.01f, 0.0f, 1.0f);
            SetBar(loadProgress);
            // Adjusts the pace once half the expected time is over. At 1.0 s expected and 0.5 s
            // elapsed, progress 0.3 raises the expectation to 1.1 s: steps grow from 0.010 to
            // 0.011 s and the next check waits for 0.55 s. Progress 0.7 would lower it to about
            // 0.909 s instead. Exactly 0.5 changes nothing.
            if (loadTime >= apprLoadTime * 0.5f && op->progress() < 0.5f)
                apprLoadTime *= 1.1f;
            else if (loadTime >= apprLoadTime * 0.5f && op->progress() > 0.5f)
                apprLoadTime /= 1.1f;
            if (op->progress() >= 0.9f && !op->allowSceneActivation && loadProgress >= 0.99f)
                op->allowSceneActivation = true;
            co_await eng::WaitForSeconds{apprLoadTime / steps};
        }
        // A load slower than the bar: the full bar waits for it, else the panel would stay up
        // over the old scene for good.
        while (!AllowWhenReady(*op)) co_await eng::NextFrame{};
    }
    // Also reached when no operation came back, so the panel goes and the callback runs in that
    // case too. The wait above ends once activation is allowed, which can be before isDone() is
    // true.
    animate = false;
    HidePanel();
    if (LoadingCallBack) LoadingCallBack();
}

eng::Coroutine SceneLoader::AsyncLoad(int scene) {
    const std::string asked = std::to_string(scene);
    if (Busy(asked)) co_return;
    std::optional<eng::SceneInfo> info = Lookup(eng::SceneManager::Find(scene), asked);
    if (!info) co_return;
    BusyScope busy(this, &loading_);
    // 100 steps of 0.02 s give the 2 s minimum, and the bar gains 0.01 on each.
    const float minLoadTime = 2.0f, stepWait = 0.02f;
    const int steps = 100;
    float loadTime = 0;
    loadProgress = 0;
    SetBar(0);
    // Polls the fade every 0.1 s, so the load can start a little after the panel is fully shown.
    co_await ShowPanel(0.1f);

    std::shared_ptr<eng::AsyncOperation> op =
        eng::SceneManager::LoadSceneAsync(world(), info->buildIndex);
    if (op) {
        op->allowSceneActivation = false;
        while (!op->isDone() && loadTime < minLoadTime) {
            // Counts nominal step time, not the clock; longer waits stretch the real duration
            // beyond 2 s.
            loadTime += stepWait;
            loadProgress = std::clamp(loadProgress + 1.0f / steps, 0.0f, 1.0f);
            SetBar(loadProgress);
            // Activation may be allowed from 1.8 s on, around step 90 with the bar near 0.9, so
            // unlike PacedLoad this does not wait for a full bar.
            if (op->progress() >= 0.9f && !op->allowSceneActivation &&
                loadTime >= minLoadTime * 0.9f)
                op->allowSceneActivation = true;
            char line[64];
            std::snprintf(line, sizeof line, "waite scene: %g", loadTime);
            eng::Log(line);
            co_await eng::WaitForSeconds{stepWait};
        }
        while (!AllowWhenReady(*op)) co_await eng::NextFrame{};
    }
    HidePanel();
    if (LoadingCallBack) LoadingCallBack();
}

eng::Coroutine SceneLoader::AsyncShowForTime(float progress, float waitTime) {
    // Emptied before the fade so the panel does not appear with the fill of an earlier use; the
    // requested value is set once the panel is up.
    SetBar(0);
    co_await ShowPanel(0);
    SetBar(progress);
    co_await eng::WaitForSeconds{waitTime};
    HidePanel();
}

eng::Coroutine SceneLoader::ShowSimpleLoader() {
    co_await eng::NextFrame{};
}
