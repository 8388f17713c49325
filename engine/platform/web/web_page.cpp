/*
 * Carries calls from the game into the page's JavaScript: errors and the first-frame notice go to
 * optional functions on window, and the sound rules become document listeners that outlive the
 * call.
 */
#include "engine/platform/web/web_page.h"

#include <emscripten/emscripten.h>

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

// AL is emscripten's OpenAL state; each context owns a WebAudio context.
EM_JS(void, sorvo_page_follow_for_sound, (), {
    function contexts() {
        // Gathered anew for each event, so contexts opened after the listeners were added are
        // found too; without OpenAL the list is empty.
        var all = [];
        if (typeof AL !== "undefined" && AL.contexts)
            for (var id in AL.contexts) if (AL.contexts[id]) all.push(AL.contexts[id].audioCtx);
        return all;
    }
    // touchend, not touchstart: only a completed tap counts as the player's gesture.
    var gestures = ["pointerup", "touchend", "mousedown", "keydown"];
    function unlock() {
        // A key or pointer event on a hidden page must not undo the suspension made below.
        if (document.hidden) return;
        contexts().forEach(function(ac) { if (ac.state === "suspended") ac.resume(); });
    }
    gestures.forEach(function(name) { document.addEventListener(name, unlock, true); });
    document.addEventListener("visibilitychange", function() {
        // The state checks leave closed contexts alone.
        contexts().forEach(function(ac) {
            if (document.hidden && ac.state === "running") ac.suspend();
            else if (!document.hidden && ac.state === "suspended") ac.resume();
        });
    });
});
// clang-format on

}  // namespace

void ShowPageError(const std::string& message) {
    sorvo_page_error(message.c_str());
}

void NotifyFirstFrame() {
    sorvo_page_first_frame();
}

// One call is enough: the listeners are not removed.
void FollowPageForSound() {
    sorvo_page_follow_for_sound();
}

}  // namespace eng
