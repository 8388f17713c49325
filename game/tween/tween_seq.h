#pragma once
// Runs animation steps one after another: each step starts when the previous one calls its
// continuation, and the sequence is complete after the last. A TweenSeq is a handle to shared
// state (copies refer to the same sequence); the running continuations keep that state alive, so
// the caller may let go of the sequence while its steps are still running. Started once.
#include <cstddef>
#include <memory>
#include <vector>

#include "game/tween/tween_step.h"

namespace Sorvo {

class TweenSeq {
public:
    TweenSeq();

    // Steps must be added before Start.
    void Add(TweenStep tweenAction);
    // Starts step 0 before returning; steps that finish at once start the next inside the same
    // call. A sequence without steps is complete at once.
    void Start();
    // No further step starts; the running step is not stopped, its continuation starts nothing.
    void Break();

    // False while running, true after the last step or after Break.
    bool IsComplete() const;

private:
    struct State {
        std::vector<TweenStep> seqL;
        size_t stepCount = 0;  // steps at Start; Break empties seqL
        bool isComplete = false;
        bool breakSeq = false;
    };

    static void StartStep(const std::shared_ptr<State>& state, size_t k);
    static void FullComplete(State& state);

    std::shared_ptr<State> state;
};

}  // namespace Sorvo
