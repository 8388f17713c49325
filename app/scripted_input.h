#pragma once
// The modes' side of scripted input: the script named by --input (its seed and screen size apply
// unless the command line gives its own), fed frame by frame, and the window's recording.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/ui/input_player.h"

namespace eng {
class World;
}

namespace app {

// Reads --input when given; false after printing why. The script's seed and size fill what the
// command line left open.
bool LoadScriptedInput(AppOptions& options, std::optional<eng::InputPlayer>& player);

// Queues the next frame's scripted events; false after printing why the run cannot go on.
bool FeedScriptedInput(std::optional<eng::InputPlayer>& player, eng::World& world);

// Writes the window's pointer and key events by frame, with the run's seed and screen size first.
// Every frame's events are on disk when Record returns; a write that fails is said (naming the
// file) and Open or Record returns false, and failed() stays true.
class InputRecorder {
public:
    ~InputRecorder();
    bool Open(const std::string& path, uint64_t seed, int width, int height);
    bool Record(unsigned frame, const std::vector<eng::PlatformEvent>& events);
    bool failed() const { return failed_; }

private:
    bool Fail();

    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace app
