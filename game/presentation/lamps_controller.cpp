/*
 * Flashes randomly picked lamps through one endless coroutine and one tween per lit lamp. Start
 * collects and darkens the lamps, then Flash keeps picking an index and handing it to EnableLamp.
 * The two share enabledCount: EnableLamp raises it, the tween's completion lowers it, and Flash
 * lights nothing while it is at its limit.
 */
#include "game/presentation/lamps_controller.h"

#include "engine/content/registry.h"
#include "engine/services/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/common/player_options.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LampsController)

namespace {
constexpr int kMostLit = 5;
const eng::Color kDark{1, 1, 1, 0};
}  // namespace

void LampsController::Start() {
    enabledCount = 0;
    if (lampsParent) {
        // Lamps found under the parent replace a list set up by hand.
        lamps.clear();
        for (eng::Image* image : lampsParent->gameObject().GetComponentsInChildren<eng::Image>())
            lamps.emplace_back(image);
    }
    // With no lamps there is no index to draw, so the coroutine is not started.
    if (lamps.empty()) return;
    for (const auto& lamp : lamps)
        if (lamp) {
            lamp->color = kDark;
            lamp->gameObject().SetActive(false);
        }
    StartCoroutine(Flash());
}

eng::Coroutine LampsController::Flash() {
    while (!cancel) {
        // The last lamp of the row is never drawn (but a row of one still lights).
        const int a = eng::Random::Range(0, static_cast<int>(lamps.size()) - 1);
        // The upper bound is excluded, so d is 1, 2 or 3 and a flash lasts 1.4, 2.8 or 4.2
        // seconds.
        const int d = eng::Random::Range(1, 4);
        // Must be worked out before EnableLamp, which activates the lamp and would make this test
        // fail.
        const bool lights = enabledCount < kMostLit && IndexOk(a) && lamps[a] &&
                            !lamps[a]->gameObject().activeSelf();
        if (enabledCount < kMostLit) EnableLamp(a, static_cast<float>(d), nullptr);
        // Calmer effects light no more lamps a second than their flash rate, the row taken as one.
        if (lights && PlayerOptions::Calm())
            co_await calmWait_;
        else
            co_await wait_;
    }
}

void LampsController::EnableLamp(int i, float lightDuration,
                                 std::function<void()> completeCallBack) {
    eng::Image* lamp = IndexOk(i) ? lamps[static_cast<size_t>(i)].Get() : nullptr;
    if (!lamp || lamp->gameObject().activeSelf()) {
        if (completeCallBack) completeCallBack();
        return;
    }
    lamp->gameObject().SetActive(true);
    ++enabledCount;
    const float f = 0.2f * lightDuration;
    eng::Ref<eng::Image> target = lamp;
    eng::Ref<LampsController> self = this;
    // For a lightDuration of 2, f is 0.4 and the tween runs 0.4 + 0.4 + 2 = 2.8 seconds.
    SimpleTween::Value(&gameObject(), 0, 1, f + (f + lightDuration))
        .SetOnUpdate([target](float v) {
            if (!target) return;
            // Alpha is 0.5 at v = 0.1 and again at v = 0.9; between 0.2 and 0.8 nothing is written
            // and the lamp keeps its last brightness.
            if (v <= 0.2f)
                target->color = {1, 1, 1, 5 * v};
            else if (v >= 0.8f)
                target->color = {1, 1, 1, 5 * (1 - v)};
        })
        .AddCompleteCallBack([target, self, callBack = std::move(completeCallBack)] {
            if (target) {
                target->color = kDark;
                target->gameObject().SetActive(false);
            }
            // Counted down even if the lamp is gone; otherwise five lost lamps would use up the
            // limit and the row would stay dark.
            if (self) --self->enabledCount;
            if (callBack) callBack();
        });
}

void LampsController::CancelTween() {
    cancel = true;
    SimpleTween::Cancel(&gameObject(), true);
}

}  // namespace Sorvo
