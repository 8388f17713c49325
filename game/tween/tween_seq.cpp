#include "game/tween/tween_seq.h"

#include <utility>

namespace Sorvo {

TweenSeq::TweenSeq() : state(std::make_shared<State>()) {}

void TweenSeq::Add(TweenStep tweenAction) {
    state->seqL.push_back(std::move(tweenAction));
}

void TweenSeq::Start() {
    state->isComplete = false;
    state->breakSeq = false;
    state->stepCount = state->seqL.size();
    if (state->stepCount == 0) {
        FullComplete(*state);
        return;
    }
    StartStep(state, 0);
}

// The continuation after step k is made when step k starts rather than kept in a list, so that
// the state never holds a reference to itself and a stalled sequence is released with its tween.
void TweenSeq::StartStep(const std::shared_ptr<State>& state, size_t k) {
    std::function<void()> continuation = [state, k] {
        // The continuation after the last step completes the sequence even after a Break.
        if (k + 1 >= state->stepCount) {
            FullComplete(*state);
            return;
        }
        if (state->breakSeq) return;
        StartStep(state, k + 1);
    };
    // A copy, since the step may Break the sequence, which empties the list it lives in.
    TweenStep step = state->seqL[k];
    step(std::move(continuation));
}

void TweenSeq::FullComplete(State& s) {
    s.isComplete = true;
    // The steps are done with; dropping them also frees a step that captured this sequence.
    s.seqL.clear();
}

void TweenSeq::Break() {
    state->breakSeq = true;
    state->seqL.clear();
    state->isComplete = true;
}

bool TweenSeq::IsComplete() const {
    return state->isComplete;
}

}  // namespace Sorvo
