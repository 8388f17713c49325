/*
 * Forwards each time query to the current world and returns zero when there is none, so callers
 * need no check of their own.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace eng::Time {

float deltaTime() {
    World* w = World::Current();
    return w ? w->deltaTime() : 0.0f;
}

float time() {
    World* w = World::Current();
    return w ? static_cast<float>(w->time()) : 0.0f;
}

double timeAsDouble() {
    World* w = World::Current();
    return w ? w->time() : 0.0;
}

uint64_t frameCount() {
    World* w = World::Current();
    return w ? w->frameCount() : 0;
}

}  // namespace eng::Time
