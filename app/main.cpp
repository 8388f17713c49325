// The sorvo executable: a window on the lobby, or one of the modes that need no display.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/app_options.h"
#include "engine/services/memory.h"

namespace {

// Printed to stdout by --help and to stderr after each usage error. The parser in Run does not
// read this text, so a flag added or changed there has to be changed here by hand; the window
// names of --show are also repeated in that flag's error message.
const char* kUsage =
    "usage: sorvo [options]\n"
    "  (no mode)                     open a window on the first scene of the build list\n"
    "      [--scene NAME] [--size WxH] [--frames N (close after N frames)]\n"
    "      [--watch]                 reload a machine when its file is saved: the next spin\n"
    "                                plays the new strips and pays; a file that does not\n"
    "                                load is shown and the machine plays on as it was\n"
    "  --screenshot FILE             render offscreen and write frame N as a PNG\n"
    "      [--frames N] [--scene NAME] [--size WxH] [--seed S] [--spin]\n"
    "      [--show message|bigwin|loader|settings|shop|paytable|level|levelup|about|bigdeal]\n"
    "      [--layout FILE]           open a window or a load first; --spin presses the\n"
    "                                spin button on the first frame; the settings stay in\n"
    "                                memory unless --data-dir is given; --layout writes\n"
    "                                every control a press reaches in the frame shown, with\n"
    "                                its touch rectangle in screen pixels, as JSON\n"
    "  --headless                    run without display or sound\n"
    "      --scene NAME --frames N   step a scene N frames at 1/60 s\n"
    "      [--input FILE]            ... fed with scripted input, printing every spin\n"
    "      --machine NAME --spins N [--seed S] [--coins N] [--log-spins FILE]\n"
    "                                play N spins of a machine and print what happened;\n"
    "                                --coins sets the starting balance, --log-spins writes\n"
    "                                one line per spin; the settings stay in memory\n"
    "                                unless --data-dir is given\n"
    "  --input FILE                  scripted pointer and key input for --screenshot and\n"
    "                                --headless --scene (format: engine/input/input_script.h)\n"
    "  --record FILE                 write the window's input to FILE in that format\n"
    "  --data-dir DIR                keep the player's settings in DIR\n"
    "  --content DIR                 read the baked content from DIR\n"
    "  --help                        show this text\n";

// Hands back exit code 2, so a caller can report and leave in one return statement, and a script
// can tell a bad command line from the 1 that main returns when a run throws.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "sorvo: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Accepts the text only if all of it is one decimal number from min to max, both included. "12x"
// stops at the x and an empty text leaves end at its start, so both are refused. *out is written
// on success only.
bool ParseInt(const char* text, long long min, long long max, long long* out) {
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so a value left by
    // an earlier call would refuse a good number.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < min || v > max) return false;
    *out = v;
    return true;
}

// Works in two passes: the loop fills the options from left to right, then the checks below it
// judge how they combine. Flags may therefore come in any order, and when one is repeated the last
// value stands. The first problem found ends the run before any mode has started.
int Run(int argc, char** argv) {
    app::AppOptions o;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The argument after a flag, or nullptr when the command line ends at the flag.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        // Acts as soon as it is reached: flags after it are not looked at, while a bad flag before
        // it has already ended the run with an error.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot") {
            // value() also moves i onto the argument it returns, so the loop does not read it
            // again as a flag. It takes whatever comes next, even a text that begins with dashes.
            const char* v = value();
            if (!v) return UsageError("--screenshot needs a file name");
            o.screenshotFile = v;
        } else if (a == "--show") {
            const char* v = value();
            if (!v)
                return UsageError(
                    "--show needs message, bigwin, loader, settings, shop, paytable, level, "
                    "levelup, about or bigdeal");
            // The name is not checked here; ShowForScreenshot refuses an unknown one once the
            // scene has run its first frame.
            o.show = v;
        } else if (a == "--layout") {
            const char* v = value();
            if (!v) return UsageError("--layout needs a file name");
            o.layoutFile = v;
        } else if (a == "--scene") {
            const char* v = value();
            if (!v) return UsageError("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--machine") {
            const char* v = value();
            if (!v) return UsageError("--machine needs a machine name");
            o.machine = v;
        } else if (a == "--frames") {
            const char* v = value();
            // The upper limit fits an int, so the cast below loses nothing. A negative count is
            // refused, which keeps -1 free to mean that no count was given; 0 is valid and makes a
            // screenshot of the scene as loaded.
            if (!v || !ParseInt(v, 0, 100000000, &n))
                return UsageError("--frames needs a count of frames");
            o.frames = static_cast<int>(n);
        } else if (a == "--spins") {
            const char* v = value();
            if (!v || !ParseInt(v, 0, 100000000, &n))
                return UsageError("--spins needs a count of spins");
            o.spins = static_cast<int>(n);
        } else if (a == "--seed") {
            const char* v = value();
            // Parsed as a signed number, so the largest seed is INT64_MAX although the field is
            // unsigned. Seed 0 is a real seed, since the optional tells it apart from no seed.
            if (!v || !ParseInt(v, 0, INT64_MAX, &n))
                return UsageError("--seed needs a non-negative number");
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--coins") {
            const char* v = value();
            if (!v || !ParseInt(v, 0, INT32_MAX, &n))
                return UsageError("--coins needs a balance from 0 to 2147483647");
            o.coins = static_cast<int>(n);
        } else if (a == "--log-spins") {
            const char* v = value();
            if (!v) return UsageError("--log-spins needs a file name");
            o.spinLogFile = v;
        } else if (a == "--spin") {
            o.pressSpin = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--size") {
            const char* v = value();
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The fourth field exists to catch trailing text: "1280x720" fills three fields and
            // passes, "1280x720p" fills four and "1280" only one, so both are refused. The
            // separator must be a small x, and each side must lie from 16 to 8192.
            if (!v || std::sscanf(v, "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return UsageError("--size needs WIDTHxHEIGHT, such as 1280x720");
            o.width = w;
            o.height = h;
            // Lets a mode tell a size that was asked for from the default, even when both are
            // 1280x720.
            o.sizeGiven = true;
        } else if (a == "--data-dir") {
            const char* v = value();
            if (!v) return UsageError("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--input") {
            const char* v = value();
            if (!v) return UsageError("--input needs a file name");
            o.inputFile = v;
        } else if (a == "--record") {
            const char* v = value();
            if (!v) return UsageError("--record needs a file name");
            o.recordFile = v;
        } else if (a == "--content") {
            const char* v = value();
            if (!v) return UsageError("--content needs a folder");
            o.contentDir = v;
        } else {
            // Also reached by a bare word and by the form --frames=10, because a value has to be
            // an argument of its own.
            return UsageError("unknown option '" + a + "'");
        }
    }
    // From here on only combinations are checked, which has to wait until every flag has been
    // read.
    if (headless && !o.screenshotFile.empty())
        return UsageError("--headless and --screenshot do not go together");
    if (!o.recordFile.empty() && (headless || !o.screenshotFile.empty()))
        return UsageError("--record goes with the window only");
    if (!o.inputFile.empty() && !headless && o.screenshotFile.empty())
        return UsageError("--input goes with --screenshot or --headless");
    // RunHeadless branches off to the machine run before the loop that feeds the script, so the
    // input would never be played.
    if (!o.inputFile.empty() && !o.machine.empty())
        return UsageError("--input goes with --headless --scene NAME, not --machine");
    // Tests whether --coins was given, not its value, so --coins 0 counts as well.
    if ((o.coins || !o.spinLogFile.empty()) && (!headless || o.machine.empty()))
        return UsageError("--coins and --log-spins go with --headless --machine NAME");
    if (o.pressSpin && o.screenshotFile.empty()) return UsageError("--spin goes with --screenshot");
    if (o.watch && (headless || !o.screenshotFile.empty()))
        return UsageError("--watch goes with the window only");
    // A headless run has no default scene, unlike the window and the screenshot. If both names are
    // given, RunHeadless plays the machine and does not open the scene.
    if (headless) {
        if (o.machine.empty() && o.scene.empty())
            return UsageError("--headless needs --scene NAME or --machine NAME");
        if (!o.machine.empty() && o.spins <= 0 && o.frames < 0)
            return UsageError("--machine needs --spins N");
        return app::RunHeadless(o);
    }
    if (!o.show.empty() && o.screenshotFile.empty())
        return UsageError("--show goes with --screenshot");
    if (!o.layoutFile.empty() && o.screenshotFile.empty())
        return UsageError("--layout goes with --screenshot");
    // There is no separate mode flag for screenshots: a file name that is not empty selects the
    // mode.
    if (!o.screenshotFile.empty()) {
        return app::RunScreenshot(o);
    }
    return app::RunWindow(o);
}

}  // namespace

// Whatever escapes a mode (broken content found mid-run, a failed allocation, a fault of ours) ends
// the program with one line instead of an abort.
int main(int argc, char** argv) {
    // Called ahead of Run, so that it comes before the options are parsed and a mode loads its
    // content.
    eng::KeepLargeBlocksReturnable();
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
    } catch (...) {
        // Something thrown that does not derive from std::exception carries no what() to print,
        // hence the fixed text.
        std::fprintf(stderr, "sorvo: an unexpected error ended the game\n");
    }
    // Reached only after one of the handlers above; a normal end returns the exit code of Run.
    return 1;
}
