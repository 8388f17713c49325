#pragma once
// A machine's free-spin round on screen: the banner with the spins left while a round runs, and
// the round's total for a few seconds when it ends. It follows the player's changes.
#include "engine/core/object.h"
#include "game/player/slot_player.h"

namespace eng {
class Text;
}

namespace Sorvo {

class FreeSpinRoundView : public eng::Component {
public:
    eng::Ref<eng::GameObject> Banner;
    eng::Ref<eng::Text> Count;  // "7 LEFT"
    eng::Ref<eng::GameObject> Total;
    eng::Ref<eng::Text> Sum;
    eng::Ref<eng::Text> Spins;  // "12 FREE SPINS"
    float totalSeconds = 3;     // how long the total stays

    template <class F>
    void Fields(F& f) {
        f("Banner", Banner);
        f("Count", Count);
        f("Total", Total);
        f("Sum", Sum);
        f("Spins", Spins);
        f("totalSeconds", totalSeconds);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // True while a view shows the rounds of the scene's machine.
    static bool Shown();

private:
    void Refresh();
    PlayerListener player_;
    int played_ = 0;  // spins of the round so far
    int lastLeft_ = 0;
    int64_t lastTotal_ = 0;
    float totalLeft_ = 0;  // seconds the total stays up
    bool started_ = false;
};

}  // namespace Sorvo
