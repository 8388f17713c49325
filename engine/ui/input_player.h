#pragma once
// Plays a scripted input file (see engine/input/input_script.h) into a world, finding named objects
// by their UI rectangle or, for objects without one, through the main camera.
#include <cstddef>
#include <string>
#include <utility>

#include "engine/input/input_script.h"

namespace eng {

class World;

// Feeds a script's events to a world, one frame at a time.
class InputPlayer {
public:
    explicit InputPlayer(InputScript script) : script_(std::move(script)) {}

    // Queues the events of `frame` (call it before that frame's step, with world.frameCount() + 1).
    // False with *error when a named object cannot be found.
    bool Feed(World& world, unsigned frame, std::string* error);
    bool finished() const { return next_ >= script_.events.size(); }
    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    size_t next_ = 0;
};

// The screen position of a named object's centre (see above); false when there is no such object.
bool ObjectScreenCentre(const World& world, const std::string& path, float* x, float* y);

}  // namespace eng
