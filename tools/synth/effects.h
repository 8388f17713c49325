#pragma once
// The game's sound effects. Each returns a mono sound (its name left to the sound bank), peaking
// at kEffectPeakDbfs; one-shots fade in and out from exact silence.
#include "tools/synth/sound.h"

namespace synth {

Sound Click();         // soft interface click
Sound PopUp();         // a window popping open: rising bloop
Sound Check();         // line button toggle: two-step tick
Sound ScreenChange();  // whoosh of a filtered noise sweep
Sound CoinWin();       // coin jingle: rising bell arpeggio
Sound BigWin();        // fanfare with a coin shower
Sound LevelUp();       // rising triumphant arpeggio into a chord
Sound ReelRotation();  // seamless 1 s loop: reel ticks over a soft whirr
Sound ReelStop();      // thunk of one reel landing
Sound Lose();          // gentle falling "aww"
Sound Lamp();          // tiny blip for lamps and line buttons

}  // namespace synth
