/*
 * Hands every step the same continuation, which counts calls in the shared state until they match
 * the steps added.
 */
#include "game/tween/parallel_tween.h"

#include <utility>

namespace Sorvo {

ParallelTween::ParallelTween() : state(std::make_shared<State>()) {}

void ParallelTween::Add(TweenStep tA) {
    state->seqL.push_back(std::move(tA));
    ++state->count;
}

void ParallelTween::Start(std::function<void()> completeAction) {
    std::function<void()> continuation = [s = state, completeAction = std::move(completeAction)] {
        ++s->ended;
        // Testing for equality keeps a surplus call after the last one from running completeAction
        // again.
        if (s->ended == s->count && completeAction) completeAction();
    };
    for (size_t i = 0, n = state->seqL.size(); i < n; ++i) {
        TweenStep step = state->seqL[i];  // a copy, in case a step adds to the group
        step(continuation);
    }
}

}  // namespace Sorvo
