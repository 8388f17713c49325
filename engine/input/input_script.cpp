/*
 * Reads input scripts into events sorted by frame and writes single events back in the same
 * format. LoadInputScript hands a file's whole text to ParseInputScript, which splits each line
 * into words and picks the meaning from the first word, then from the event kind. The first bad
 * line ends the parse with a message. One key table serves both directions, so a key name that is
 * written can also be read.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

struct KeyName {
    const char* name;
    int32_t key;
};
constexpr KeyName kKeys[] = {{"space", ' '}, {"escape", kKeyEscape}, {"back", kKeyBack}};

bool ParseNumber(const std::string& word, double* out) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves *end at 'p' and fails.
    // An empty word would stop at its terminator and pass as 0, hence the separate test.
    if (word.empty() || *end) return false;
    *out = v;
    return true;
}

// Names are tried first, then a whole number. A digit is therefore a code and not a character: "7"
// gives key 7, and the letter a must be written as 97.
bool ParseKey(const std::string& word, int32_t* key) {
    for (const KeyName& k : kKeys)
        if (word == k.name) {
            *key = k.key;
            return true;
        }
    double v = 0;
    if (!ParseNumber(word, &v) || v < 0 || v > 0x7fffffff || v != static_cast<int32_t>(v))
        return false;
    *key = static_cast<int32_t>(v);
    return true;
}

// A code that has a name comes back as that name: 32 is written as "space", 97 as "97".
std::string KeyWord(int32_t key) {
    for (const KeyName& k : kKeys)
        if (key == k.key) return k.name;
    return std::to_string(key);
}

}  // namespace

bool ParseInputScript(std::string_view text, const std::string& file, InputScript* out,
                      std::string* error) {
    // Filled locally and moved to *out only at the end, so a failed parse leaves the caller's
    // script as it was.
    InputScript script;
    script.file = file;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        auto fail = [&](const std::string& what) {
            *error = file + " line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        // Cuts from the first '#' anywhere in the line, so an object path cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (w[0] == "seed") {
            double v = 0;
            // The limit lies just below 2^53, up to which a double holds every whole number
            // exactly. A fraction is accepted and cut off by the cast below.
            if (w.size() != 2 || !ParseNumber(w[1], &v) || v < 0 || v > 9.0e15)
                return fail("'seed' needs one non-negative number");
            script.seed = static_cast<uint64_t>(v);
            continue;
        }
        if (w[0] == "size") {
            int width = 0, height = 0;
            char x = 0, extra = 0;
            if (w.size() != 2 ||
                std::sscanf(w[1].c_str(), "%d%c%d%c", &width, &x, &height, &extra) != 3 ||
                x != 'x' || width < 16 || height < 16 || width > 8192 || height > 8192)
                return fail("'size' needs WIDTHxHEIGHT, such as 1280x720");
            script.size = std::make_pair(width, height);
            continue;
        }
        double frame = 0;
        // The upper bound keeps the cast to unsigned in range, and the floor comparison turns away
        // fractions such as 1.5.
        if (!ParseNumber(w[0], &frame) || frame < 1 || frame > 1e9 || frame != std::floor(frame))
            return fail("a line starts with a frame number from 1 (or 'seed', 'size'), not '" +
                        w[0] + "'");
        if (w.size() < 2) return fail("the frame number needs an event after it");
        ScriptedEvent e;
        e.frame = static_cast<unsigned>(frame);
        e.line = lineNo;
        const std::string& kind = w[1];
        if (kind == "keydown" || kind == "keyup") {
            e.event.type =
                kind == "keydown" ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            if (w.size() != 3 || !ParseKey(w[2], &e.event.key))
                return fail("'" + kind +
                            "' needs one key: space, escape, back or a character code");
        } else if (kind == "down" || kind == "up" || kind == "move") {
            e.event.type = kind == "down" ? PlatformEventType::PointerDown
                           : kind == "up" ? PlatformEventType::PointerUp
                                          : PlatformEventType::PointerMove;
            double id = 0;
            if (w.size() < 3 || !ParseNumber(w[2], &id) || id < 0 || id > 1000 ||
                id != std::floor(id))
                return fail("'" + kind + "' needs a pointer id (0 is the mouse, touches from 1)");
            e.event.pointerId = static_cast<int>(id);
            double x = 0, y = 0;
            // A lone "@" falls through to the error below. With a target, x and y stay 0. A path
            // with a space in it splits into more words and is refused.
            if (w.size() == 4 && w[3].size() > 1 && w[3][0] == '@') {
                e.target = w[3].substr(1);
            } else if (w.size() != 5 || !ParseNumber(w[3], &x) || !ParseNumber(w[4], &y)) {
                return fail("'" + kind +
                            "' needs a position: x y in screen pixels, or @Object/Path");
            }
            e.event.x = static_cast<float>(x);
            e.event.y = static_cast<float>(y);
        } else {
            return fail("unknown event '" + kind + "' (down, move, up, keydown, keyup)");
        }
        script.events.push_back(std::move(e));
    }
    // Lines may come in any frame order. Stability matters for equal frames: a "30 down" written
    // before a "30 up" must stay before it, or the press would end before it began.
    std::stable_sort(
        script.events.begin(), script.events.end(),
        [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    *out = std::move(script);
    return true;
}

bool LoadInputScript(const std::string& path, InputScript* out, std::string* error) {
    // Binary mode keeps the carriage returns of CRLF files, which the word splitting then drops as
    // whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the input file " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str(), path, out, error);
}

std::string FormatScriptedEvent(unsigned frame, const PlatformEvent& e) {
    std::string line = std::to_string(frame) + " ";
    char position[64];
    // %g keeps six significant digits: 700.5 stays as it is, while 1234.567 is written as 1234.57.
    std::snprintf(position, sizeof position, " %d %g %g", e.pointerId, e.x, e.y);
    switch (e.type) {
        case PlatformEventType::KeyDown:
            return line + "keydown " + KeyWord(e.key);
        case PlatformEventType::KeyUp:
            return line + "keyup " + KeyWord(e.key);
        case PlatformEventType::PointerDown:
            return line + "down" + position;
        case PlatformEventType::PointerUp:
            return line + "up" + position;
        case PlatformEventType::PointerMove:
            return line + "move" + position;
        // Types without a script form give an empty string, not a line holding just the frame
        // number.
        default:
            return {};
    }
}

}  // namespace eng
