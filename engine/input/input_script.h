#pragma once
// Scripted input: pointer and key events by frame, read from a small text file and fed to a
// world's input queue, so tests, checks and screenshots can drive the game as a player would; the
// window mode records the same format.
//
//   # a comment; blank lines are skipped
//   seed 7                              the seed the run used (optional; written by a recording)
//   size 1280x720                       the screen in pixels the positions refer to (optional)
//   30 down 0 640 360                   frame, event, pointer id, x, y in screen pixels
//   31 up 0 @SlotHUD/HUD/Bottom/Spin          ... or the centre of a named object, found when it
//   fires 90 move 1 700.5 300                 pointer 0 is the mouse, touches count from 1 120
//   keydown space                   keys: space, escape, back or a character code 121 keyup space
//
// Frames count the world's steps from 1: the events of frame N reach the queue just before the
// N-th step. Screen pixels have their origin at the bottom left. A named object's centre is its UI
// rectangle's centre, else its world position through the main camera (eng::InputPlayer in
// engine/ui/input_player.h plays a script into a world).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform_event.h"

namespace eng {

struct ScriptedEvent {
    unsigned frame = 0;
    PlatformEvent event;
    std::string target;  // object path for "@Path" positions; empty when x, y are given
    int line = 0;        // in the script file, for messages
};

struct InputScript {
    std::string file;  // for messages
    std::optional<uint64_t> seed;
    std::optional<std::pair<int, int>> size;
    std::vector<ScriptedEvent> events;  // in frame order (stable for equal frames)
};

// False with *error naming the file, the line and what is wrong.
bool ParseInputScript(std::string_view text, const std::string& file, InputScript* out,
                      std::string* error);
bool LoadInputScript(const std::string& path, InputScript* out, std::string* error);

// One event as a script line ("30 down 0 640 360").
std::string FormatScriptedEvent(unsigned frame, const PlatformEvent& event);

}  // namespace eng
