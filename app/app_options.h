#pragma once
// What the command line asked for; parsed once in main and handed to the mode that runs.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    std::string scene;           // scene name from the build list; empty = the first scene
    std::string machine;         // --machine NAME (headless spins)
    std::string screenshotFile;  // --screenshot FILE
    std::string show;        // --show WINDOW (screenshots): message, bigwin, loader, settings, ...
    std::string layoutFile;  // --layout FILE: the touch rectangles of the frame shown, as JSON
    int frames = -1;         // --frames N; -1 = mode default
    int spins = 0;           // --spins N
    std::optional<uint64_t> seed;  // --seed S
    int width = 1280;              // --size WxH
    int height = 720;
    bool sizeGiven = false;
    std::string inputFile;     // --input FILE: scripted input (headless scene and screenshot modes)
    std::string recordFile;    // --record FILE: the window's input in the same format
    std::optional<int> coins;  // --coins N: the balance a headless run starts with
    std::string spinLogFile;   // --log-spins FILE
    bool pressSpin = false;    // --spin: the screenshot mode presses the spin button
    std::string dataDir;       // --data-dir DIR; empty = the player's data folder
    std::string contentDir;    // --content DIR; empty = the baked content next to the build
    bool watch = false;        // --watch: the window reloads a machine whose file is saved
};

// Each mode returns the process exit code.
int RunWindow(const AppOptions& options);
int RunScreenshot(const AppOptions& options);
int RunHeadless(const AppOptions& options);

// Opens a window or starts a load for a screenshot; false with *error for an unknown name or a
// scene without the window manager or the loader.
bool ShowForScreenshot(const std::string& what, std::string* error);

}  // namespace app
