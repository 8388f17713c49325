#pragma once
// CoralCove's own sounds: undersea colours (vibraphone, bubbles, water swishes) over the game's
// brass and bells. Mono one-shots at the effects' level, like the rest of effects.h.
#include "tools/synth/sound.h"

namespace synth {

Sound CoveWin();             // a line or way win: vibraphone run with rising bubbles
Sound CoveWildExpand();      // the wild growing over its reel: a rising water whoosh and shimmer
Sound CoveMultiplier();      // a multiplier landing on a wild: brass stab with a bright zing
Sound CoveFreeSpinsStart();  // the free-spin round opening: brass fanfare, drum and a bubble burst
Sound CoveFreeSpinsEnd();    // the round closing: a falling then resolving vibraphone jingle

}  // namespace synth
