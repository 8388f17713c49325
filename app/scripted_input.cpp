/*
 * Reads a script of input events into the run's options and a player, feeds that player's events
 * to the world, and writes live events out as a recording. LoadScriptedInput has to run before
 * StartSession, which takes its seed from the options that the script may fill in. With no script
 * named, loading and feeding do nothing and return true.
 */
#include "app/scripted_input.h"

#include <cerrno>
#include <cstring>

#include "engine/core/world.h"

namespace app {

bool LoadScriptedInput(AppOptions& options, std::optional<eng::InputPlayer>& player) {
    if (options.inputFile.empty()) return true;
    eng::InputScript script;
    std::string error;
    if (!eng::LoadInputScript(options.inputFile, &script, &error)) {
        std::fprintf(stderr, "sorvo: %s\n", error.c_str());
        return false;
    }
    // Seed and size are settled separately, the size as a pair: with 800x600 given on the command
    // line and 1280x720 in the script, the run stays at 800x600 yet can still take the script's
    // seed.
    if (!options.seed && script.seed) options.seed = script.seed;
    if (!options.sizeGiven && script.size) {
        options.width = script.size->first;
        options.height = script.size->second;
    }
    player.emplace(std::move(script));
    return true;
}

bool FeedScriptedInput(std::optional<eng::InputPlayer>& player, eng::World& world) {
    if (!player) return true;
    std::string error;
    // Asks for the frame about to be stepped, not the last one counted: at a frame count of 41 it
    // feeds the events of frame 42.
    if (player->Feed(world, world.frameCount() + 1, &error)) return true;
    std::fprintf(stderr, "sorvo: %s\n", error.c_str());
    return false;
}

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, uint64_t seed, int width, int height) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "sorvo: cannot write the recording %s\n", path.c_str());
        return false;
    }
    path_ = path;
    // Flushed at once, so the seed and size are written out even if no event follows.
    if (std::fprintf(file_,
                     "# sorvo input: frame, event, pointer id, x, y (screen pixels from the "
                     "bottom left)\nseed %llu\nsize %dx%d\n",
                     static_cast<unsigned long long>(seed), width, height) < 0 ||
        std::fflush(file_) != 0)
        return Fail();
    return true;
}

bool InputRecorder::Record(unsigned frame, const std::vector<eng::PlatformEvent>& events) {
    // Without an open file the answer depends on why: true if none was opened, false once a write
    // has failed.
    if (!file_) return !failed_;
    for (const eng::PlatformEvent& e : events) {
        std::string line = eng::FormatScriptedEvent(frame, e);
        if (!line.empty() && std::fprintf(file_, "%s\n", line.c_str()) < 0) return Fail();
    }
    // A window closed abruptly keeps what was played.
    return std::fflush(file_) == 0 || Fail();
}

// Needs file_ open. The message comes first because fclose may change errno, and clearing file_
// keeps the destructor from closing it again. The constant false lets callers return the call
// directly.
bool InputRecorder::Fail() {
    std::fprintf(stderr, "sorvo: cannot write the recording %s: %s\n", path_.c_str(),
                 std::strerror(errno));
    std::fclose(file_);
    file_ = nullptr;
    failed_ = true;
    return false;
}

}  // namespace app
