#pragma once
// Changes scenes in the background behind a loading panel whose bar fills in 100 paced steps: a
// step lengthens while the engine's load lags behind the expected time and shortens once it is past
// its half, and the new scene may replace the old one only when the bar is full. The loader's
// object survives scene changes, so its panel fades out over the new scene.
#include <functional>
#include <optional>
#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace Sorvo {
class GuiFader_v2;
class SimpleSlider;
}  // namespace Sorvo

class SceneLoader : public eng::Component {
public:
    static eng::Ref<SceneLoader> Instance;

    eng::Ref<Sorvo::SimpleSlider> simpleSlider;
    eng::Ref<Sorvo::GuiFader_v2> LoadGroup;  // the loading panel
    // Invoked at the end of every load once set by LoadScene(scene, callback); never cleared.
    std::function<void()> LoadingCallBack;
    bool showLoader = false;  // false: loads run without panel and bar
    float loadProgress = 0;   // the bar's value
    bool animate = true;      // false once a paced load has ended

    template <class F>
    void Fields(F& f) {
        f("simpleSlider", simpleSlider);
        f("LoadGroup", LoadGroup);
        f("showLoader", showLoader);
    }

    void Awake() override;

    void LoadScene(int scene);
    void LoadScene(int scene, std::function<void()> loadingCallBack);
    void LoadScene(const std::string& sceneName);
    void LoadSceneByName(const std::string& scene);
    void ShowForTime(float progress, float waitTime);

    eng::Coroutine AsyncLoadBeaty(int scene);
    eng::Coroutine AsyncLoadBeatyByName(std::string scene);
    eng::Coroutine AsyncLoad(int scene);
    eng::Coroutine AsyncShowForTime(float progress, float waitTime);
    eng::Coroutine ShowSimpleLoader();

    // Whether a load is running; a load started meanwhile is ignored.
    bool Loading() const { return loading_; }
    // The paced load's current expectation of the whole load's time; a step waits a hundredth.
    float ExpectedLoadTime() const { return apprLoadTime_; }

private:
    eng::Coroutine PacedLoad(std::optional<eng::SceneInfo> scene, std::string asked);
    eng::Coroutine ShowPanel(float checkEvery);
    // None, with a log line and a timed message for the player, when the build list lacks it.
    std::optional<eng::SceneInfo> Lookup(const eng::SceneInfo* found, const std::string& asked);
    bool Busy(const std::string& asked) const;
    bool PanelInUse() const;
    void SetBar(float value);
    void HidePanel();

    bool loading_ = false;
    float apprLoadTime_ = 1.0f;
};
