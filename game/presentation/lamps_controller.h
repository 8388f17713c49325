#pragma once
// A row of decorative lamps that light up at random, one short flash at a time and at most five
// together, independently of the game. Stopped for good once disabled or destroyed.
//
// The row keeps one beat: a lamp lights, steps its brightness and goes out only on a beat, so the
// whole row changes a few times a second and an idle screen draws only those frames.
#include <functional>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/common/player_options.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace Sorvo {

class LampsController : public eng::Component {
public:
    eng::Ref<eng::RectTransform> lampsParent;  // when set, its active images are the lamps
    std::vector<eng::Ref<eng::Image>> lamps;
    float beatSeconds = 0.4f;  // the row's rhythm: every change of a lamp falls on a beat
    int enabledCount = 0;      // lamps lit now
    bool cancel = false;       // set once the lamps are stopped; never cleared

    template <class F>
    void Fields(F& f) {
        f("lampsParent", lampsParent);
        f("lamps", lamps);
        f("beatSeconds", beatSeconds);
    }

    void Awake() override;
    void Start() override;
    void OnDisable() override { CancelTween(); }
    void OnDestroy() override { CancelTween(); }

    // Lights lamp i at once for 1.4 x lightDuration seconds taken to whole beats: its brightness
    // rises over the first fifth and falls over the last, a step a beat. completeCallBack when it
    // goes out, or at once when the lamp is out of range or already lit.
    void EnableLamp(int i, float lightDuration, std::function<void()> completeCallBack);
    bool IndexOk(int i) const { return i >= 0 && i < static_cast<int>(lamps.size()); }
    // Stops the flashing and puts out every lit lamp (their callbacks run).
    void CancelTween();

private:
    struct Flash {
        int beat = 0;   // beats since the lamp lit
        int beats = 0;  // beats it stays lit; 0 while the lamp is dark
        std::function<void()> completeCallBack;
    };
    eng::Coroutine Beat();
    // Moves every lit lamp one beat on; those whose time is up go out.
    void AdvanceLitLamps();
    void ShowStep(size_t i);
    void PutOut(size_t i);

    std::vector<Flash> flashes_;  // one per lamp; beats 0 while the lamp is dark
    float sinceLit_ = 0;          // seconds since the row last lit a lamp (calmer effects)
    bool beating_ = false;        // the beat runs
    eng::WaitForSeconds beat_{0.4f};
};

}  // namespace Sorvo
