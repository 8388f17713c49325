#include "engine/platform/web/web_page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/content/scene_manager.h"
#include "engine/services/log.h"

namespace eng {

namespace {

// clang-format off
EM_JS(void, sorvo_page_error, (const char* message), {
    var text = UTF8ToString(message);
    if (typeof window.sorvoShowError === "function") window.sorvoShowError(text);
    else console.error(text);
});

EM_JS(void, sorvo_page_first_frame, (), {
    if (typeof window.sorvoFirstFrame === "function") window.sorvoFirstFrame();
});

EM_JS(void, sorvo_page_graphics_lost, (int lost), {
    if (typeof window.sorvoGraphicsLost === "function") window.sorvoGraphicsLost(!!lost);
});

// 1 when the scene's packages are here, 0 while they download (*fetched their share), -1 when
// they cannot be fetched (*error a malloc'd message). The page fetches them when first asked.
EM_JS(int, sorvo_page_scene_content, (const char* scene, float* fetched, char** error), {
    if (typeof window.sorvoSceneContent !== "function") return 1;
    var state = window.sorvoSceneContent(UTF8ToString(scene));
    HEAPF32[fetched >> 2] = state.fetched;
    if (state.error) {
        var size = lengthBytesUTF8(state.error) + 1;
        var out = _malloc(size);
        stringToUTF8(state.error, out, size);
        HEAP32[error >> 2] = out;
        return -1;
    }
    return state.ready ? 1 : 0;
});

EM_JS(void, sorvo_console_write, (int level, const char* line), {
    var text = UTF8ToString(line);
    if (level == 2) console.error(text);
    else if (level == 1) console.warn(text);
    else console.log(text);
});

// AL is emscripten's OpenAL state; each context owns a WebAudio context.
EM_JS(void, sorvo_page_follow_for_sound, (), {
    function contexts() {
        var all = [];
        if (typeof AL !== "undefined" && AL.contexts)
            for (var id in AL.contexts) if (AL.contexts[id]) all.push(AL.contexts[id].audioCtx);
        return all;
    }
    // touchend, not touchstart: only a completed tap counts as the player's gesture.
    var gestures = ["pointerup", "touchend", "mousedown", "keydown"];
    var started = false;
    // Quiet while hidden, and while the page holds the game still (a phone held upright).
    function quiet() { return document.hidden || (window.sorvoHeld && window.sorvoHeld()); }
    function unlock() {
        if (quiet()) return;
        if (!started) {
            started = true;
            _sorvo_page_start_sound();
        }
        contexts().forEach(function(ac) { if (ac.state === "suspended") ac.resume(); });
    }
    gestures.forEach(function(name) { document.addEventListener(name, unlock, true); });
    function follow() {
        var hush = quiet();
        contexts().forEach(function(ac) {
            if (hush && ac.state === "running") ac.suspend();
            else if (!hush && started && ac.state === "suspended") ac.resume();
        });
    }
    document.addEventListener("visibilitychange", follow);
    window.matchMedia("(orientation: portrait)").addEventListener("change", follow);
});
// clang-format on

void (*g_startSound)() = nullptr;

// The page's console has levels of its own: a line keeps its level instead of a prefix.
class ConsoleSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        const std::string text(line);
        sorvo_console_write(static_cast<int>(level), text.c_str());
    }
};

const bool kConsoleInstalled = [] {
    static ConsoleSink sink;
    SetLogSink(&sink);
    return true;
}();

SceneManager::ContentState SceneContent(const std::string& scene) {
    SceneManager::ContentState state;
    char* error = nullptr;
    const int ready = sorvo_page_scene_content(scene.c_str(), &state.fetched, &error);
    state.ready = ready == 1;
    if (error) {
        state.error = error;
        std::free(error);
    }
    return state;
}

const bool kContentCheckInstalled = [] {
    SceneManager::SetContentCheck(SceneContent);
    return true;
}();

}  // namespace

void ShowPageError(const std::string& message) {
    sorvo_page_error(message.c_str());
}

void NotifyFirstFrame() {
    sorvo_page_first_frame();
}

void SetPageGraphicsLost(bool lost) {
    sorvo_page_graphics_lost(lost ? 1 : 0);
}

void FollowPageForSound(void (*startSound)()) {
    g_startSound = startSound;
    sorvo_page_follow_for_sound();
}

}  // namespace eng

// Called by the page's first gesture (above).
extern "C" EMSCRIPTEN_KEEPALIVE void sorvo_page_start_sound() {
    if (eng::g_startSound) eng::g_startSound();
}
