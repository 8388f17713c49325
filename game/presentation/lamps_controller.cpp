#include "game/presentation/lamps_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/content/registry.h"
#include "engine/services/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/common/player_options.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LampsController)

namespace {
constexpr int kMostLit = 5;
constexpr float kRiseShare = 0.2f;  // of a flash spent rising, and as much falling
constexpr float kMinBeat = 0.02f;
const eng::Color kDark{1, 1, 1, 0};
}  // namespace

void LampsController::Awake() {
    beatSeconds = std::isfinite(beatSeconds) ? std::max(beatSeconds, kMinBeat) : 0.4f;
    beat_ = eng::WaitForSeconds{beatSeconds};
}

void LampsController::Start() {
    enabledCount = 0;
    if (lampsParent) {
        lamps.clear();
        for (eng::Image* image : lampsParent->gameObject().GetComponentsInChildren<eng::Image>())
            lamps.emplace_back(image);
    }
    flashes_.assign(lamps.size(), Flash{});
    if (lamps.empty()) return;
    for (const auto& lamp : lamps)
        if (lamp) {
            lamp->color = kDark;
            lamp->gameObject().SetActive(false);
        }
    sinceLit_ = 1.0f / PlayerOptions::kCalmFlashesPerSecond;
    beating_ = true;
    StartCoroutine(Beat());
}

eng::Coroutine LampsController::Beat() {
    // Calmer effects light no more lamps a second than their flash rate, the row taken as one.
    const float calmGap = 1.0f / PlayerOptions::kCalmFlashesPerSecond;
    // Once stopped, the beat goes on only for lamps lit from code, until they are out.
    for (;;) {
        if (!cancel) {
            // The last lamp of the row is never drawn (but a row of one still lights).
            const int a = eng::Random::Range(0, static_cast<int>(lamps.size()) - 1);
            const int d = eng::Random::Range(1, 4);
            if (enabledCount < kMostLit &&
                !(PlayerOptions::Calm() && sinceLit_ < calmGap - 1e-4f)) {
                const int before = enabledCount;
                EnableLamp(a, static_cast<float>(d), nullptr);
                if (enabledCount > before) sinceLit_ = 0;
            }
        }
        co_await beat_;
        sinceLit_ += beatSeconds;
        AdvanceLitLamps();
        if (cancel && enabledCount == 0) break;
    }
    beating_ = false;
}

void LampsController::EnableLamp(int i, float lightDuration,
                                 std::function<void()> completeCallBack) {
    eng::Image* lamp = IndexOk(i) ? lamps[static_cast<size_t>(i)].Get() : nullptr;
    if (!lamp || lamp->gameObject().activeSelf() || static_cast<size_t>(i) >= flashes_.size()) {
        if (completeCallBack) completeCallBack();
        return;
    }
    const float seconds = (1 + 2 * kRiseShare) * lightDuration;
    Flash& flash = flashes_[static_cast<size_t>(i)];
    flash.beat = 0;
    flash.beats = std::max(1, static_cast<int>(std::lround(seconds / beatSeconds)));
    flash.completeCallBack = std::move(completeCallBack);
    lamp->gameObject().SetActive(true);
    ++enabledCount;
    ShowStep(static_cast<size_t>(i));
    if (!beating_ && isActiveAndEnabled()) {
        beating_ = true;
        StartCoroutine(Beat());
    }
}

void LampsController::ShowStep(size_t i) {
    const Flash& flash = flashes_[i];
    if (eng::Image* lamp = lamps[i].Get()) {
        // A fifth up, a fifth down, full between; sampled once a beat, in the middle of each
        // beat's share of the flash so that the steps up mirror the steps down.
        const float v = static_cast<float>(flash.beat + 1) / static_cast<float>(flash.beats + 1);
        lamp->color = {1, 1, 1, std::clamp(std::min(v, 1 - v) / kRiseShare, 0.0f, 1.0f)};
    }
}

void LampsController::AdvanceLitLamps() {
    for (size_t i = 0; i < flashes_.size(); ++i) {
        Flash& flash = flashes_[i];
        if (flash.beats == 0) continue;
        if (++flash.beat >= flash.beats)
            PutOut(i);
        else
            ShowStep(i);
    }
}

void LampsController::PutOut(size_t i) {
    Flash& flash = flashes_[i];
    if (flash.beats == 0) return;
    if (eng::Image* lamp = lamps[i].Get()) {
        lamp->color = kDark;
        lamp->gameObject().SetActive(false);
    }
    flash.beats = 0;
    --enabledCount;
    if (auto callBack = std::move(flash.completeCallBack)) callBack();
}

void LampsController::CancelTween() {
    cancel = true;
    for (size_t i = 0; i < flashes_.size(); ++i) PutOut(i);
}

}  // namespace Sorvo
