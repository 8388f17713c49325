#pragma once
// Frame time of the current world. The app passes real frame times to World::Step; tests pass fixed
// ones.
#include <cstdint>

namespace eng::Time {

float deltaTime();  // seconds since the previous frame
float time();       // seconds since the world started, at the start of this frame
double timeAsDouble();
uint64_t frameCount();

}  // namespace eng::Time
