#pragma once
// Starts animation steps side by side and reports once, when the last of them has called its
// continuation. A ParallelTween is a handle to shared state (copies refer to the same group); the
// continuations keep that state alive, so the caller may let go of the group while its steps run.
// Started once: the count of finished steps is never reset.
#include <functional>
#include <memory>
#include <vector>

#include "game/tween/tween_step.h"

namespace Sorvo {

class ParallelTween {
public:
    ParallelTween();

    void Add(TweenStep tA);
    // Starts every step in the order added; completeAction (may be empty) runs once, on the last
    // continuation. A group whose steps all finish at once completes before Start returns; a group
    // without steps never completes.
    void Start(std::function<void()> completeAction);

private:
    struct State {
        std::vector<TweenStep> seqL;
        int count = 0;  // steps added
        int ended = 0;  // steps that have called their continuation
    };

    std::shared_ptr<State> state;
};

}  // namespace Sorvo
