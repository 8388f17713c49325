#pragma once
// The background music: a seamless stereo loop peaking at kMusicPeakDbfs.
#include "tools/synth/sound.h"

namespace synth {

Sound MusicLoop();

}  // namespace synth
