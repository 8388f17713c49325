#pragma once
// Makes a window appear and disappear: an alpha fade of every image and text of its background and
// panel, a move of the panel between two places, or a scale of the panel about its centre or an
// edge, chosen per window in its options. Every transition is a tween on this object and ends with
// the caller's callback, then this fader's completion event.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/content/field_reader.h"
#include "engine/core/object.h"
#include "engine/ui/scene_event.h"
#include "game/windows/fader_object.h"
#include "game/windows/window_opions.h"

namespace eng {
class RectTransform;
}

namespace Sorvo {

class GuiFader_v2 : public eng::Component {
public:
    using Action = std::function<void()>;

    std::optional<WindowOpions> winOptions;  // none: default options when first needed
    eng::Ref<eng::RectTransform> backGround;
    eng::Ref<eng::RectTransform> guiPanel;  // the part that moves and scales
    eng::Ref<eng::RectTransform> guiMask;   // its position is a possible move-in target
    eng::SceneEvent completeCallback_in;
    eng::SceneEvent completeCallback_out;
    bool initialised = false;
    std::optional<FaderObjectsRec> fObjectR;
    eng::Vec3 startPosition{};  // where the panel was when the last move-in began

    template <class F>
    void Fields(F& f) {
        f("winOptions", winOptions);
        f("backGround", backGround);
        f("guiPanel", guiPanel);
        f("guiMask", guiMask);
        eng::SceneEventField(f, *this, "completeCallback_in", completeCallback_in);
        eng::SceneEventField(f, *this, "completeCallback_out", completeCallback_out);
        if constexpr (std::is_same_v<F, eng::FieldReader>) CheckOptions(f);
    }

    void FadeIn(float tweenDelay, Action completeCallBack);
    void FadeOut(float tweenDelay, Action completeCallBack);
    void AlphaFadeIn(float tweenDelay, float tweenTime, Action completeCallBack);
    void AlphaFadeOut(float tweenDelay, float tweenTime, Action completeCallBack);
    // These take their durations from the options; tweenDelay and tweenTime are unused.
    void MoveIn(float tweenDelay, float tweenTime, Action completeCallBack);
    void MoveOut(float tweenDelay, float tweenTime, Action completeCallBack);
    void ScaleIn(float tweenDelay, float tweenTime, Action completeCallBack);
    void ScaleOut(float tweenDelay, float tweenTime, Action completeCallBack);

    void Initialize();
    void SetInitState();

    // The options, made default when there are none.
    WindowOpions& Options();

private:
    // A window template whose options name a transition without its settings is refused at load.
    template <class F>
    void CheckOptions(F& f) {
        if (winOptions)
            if (auto problem = FindProblem(*winOptions))
                f.Fail(std::string("winOptions.") + problem->field, problem->what);
    }
    // Runs the caller's callback, then the event, unless this fader is gone by then.
    Action Finish(Action completeCallBack, bool opening);
    void DeactivatePanelAndBackground();
    eng::Vec3 MoveTarget(const MoveAnim& anim, bool moveIn) const;
};

}  // namespace Sorvo
