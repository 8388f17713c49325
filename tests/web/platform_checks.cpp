// Checks of the browser platform layer that need a real page: the local-storage settings store
// and the translation of pointer positions and touch ids. Loaded by checks.html; the phone test
// opens it twice (the second time after a reload) and reads window.sorvoChecks.
#include <emscripten/emscripten.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/web/web_input.h"
#include "engine/services/local_storage/local_storage_settings.h"
#include "engine/services/log.h"

namespace {

// Texts of the checks that failed, in order. The total is kept beside them so that the page can
// tell a run with no failures from one that checked nothing.
std::vector<std::string> g_failures;
int g_checks = 0;

void Check(bool ok, const std::string& what) {
    ++g_checks;
    if (!ok) g_failures.push_back(what);
}

// clang-format off
EM_JS(void, set_item, (const char* key, const char* value), {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// getItem gives null only for a missing key, so an item holding an empty text still counts as
// present.
EM_JS(int, has_item, (const char* key), { return localStorage.getItem(UTF8ToString(key)) !== null; });
// Counts the loads of this tab. The count lives in sessionStorage, which survives a reload and is
// out of reach of the store's DeleteAll. Each call adds one, so it may be called only once per
// load.
EM_JS(int, page_loads, (), {
    var n = Number(sessionStorage.getItem("sorvo_check_loads") || "0") + 1;
    sessionStorage.setItem("sorvo_check_loads", String(n));
    return n;
});
EM_JS(void, report, (int checks, const char* failures), {
    window.sorvoChecks = { checks: checks, failures: JSON.parse(UTF8ToString(failures)) };
});
// clang-format on

void FirstLoad(eng::SettingsStore& s) {
    s.DeleteAll();
    s.SetInt("sv_slot_coins", 1250);
    s.SetFloat("sv_slot_level_progress", 37.25f);
    s.SetFloat("sv_volume", 1.0f / 3.0f);
    s.SetString("dealTimer", "2026-12-23 10:00:00 +01:00");
    s.SetString("with_unicode", "m\xc3\xbcnze \xe2\x82\xac");
    Check(s.GetInt("sv_slot_coins", 0) == 1250, "an int reads back");
    Check(s.GetInt("sv_volume", -1) == -1, "a float read as an int gives the default");
    Check(s.GetString("sv_slot_coins", "none") == "none", "an int read as text gives the default");
    Check(!s.HasKey("sv_missing") && s.GetFloat("sv_missing", 2.5f) == 2.5f,
          "a missing key gives the default");
    s.SetInt("sv_deleted", 1);
    s.DeleteKey("sv_deleted");
    Check(!s.HasKey("sv_deleted"), "a deleted key is gone");

    // An item the store did not write reads as its text, for the key's reader to judge.
    set_item("sv_soundon", "yes please");
    Check(s.GetInt("sv_soundon", 7) == 7 && s.GetString("sv_soundon", "") == "yes please",
          "an item in another format reads as its text");
    Check(s.Apply(eng::SettingsChange().SetInt("sv_slot_coins", 4000000000).SetInt("sv_b", 2)) &&
              s.GetInt64("sv_slot_coins", 0) == 4000000000 && !has_item("sorvo:change"),
          "a change of several keys lands, 64-bit ints included");
    s.SetInt("sv_slot_coins", 1250);
    // A change the tab was closed in the middle of: its items are finished at the next load.
    set_item("sorvo:change", "12:sv_journal_a3:i:512:sv_journal_b2:d:");
    set_item("sv_journal_b", "i:9");

    // Another item of the page, for DeleteAll to leave alone after the reload.
    set_item("someone_else", "{\"a\":1}");
}

void SecondLoad(eng::SettingsStore& s) {
    Check(
        s.GetInt("sv_journal_a", 0) == 5 && !s.HasKey("sv_journal_b") && !has_item("sorvo:change"),
        "a change left unfinished is finished at the next load");
    Check(s.GetInt("sv_slot_coins", 0) == 1250, "an int survives a reload");
    Check(s.GetFloat("sv_slot_level_progress", 0) == 37.25f, "a float survives a reload");
    Check(s.GetFloat("sv_volume", 0) == 1.0f / 3.0f, "a float survives a reload exactly");
    Check(s.GetString("dealTimer", "") == "2026-12-23 10:00:00 +01:00", "text survives a reload");
    Check(s.GetString("with_unicode", "") == "m\xc3\xbcnze \xe2\x82\xac",
          "non-ASCII text survives a reload");
    s.DeleteAll();
    Check(!s.HasKey("sv_slot_coins") && has_item("someone_else"),
          "DeleteAll removes the store's items and keeps the page's others");
}

// Pointer positions refer to pixel centres. At ratio 3, CSS pixel (0, 0) has its centre at 0.5 * 3
// = 1.5, and y turns into 1170 - 1.5 = 1168.5. The opposite corner (843, 389) gives 843.5 * 3 =
// 2530.5 and 1170 - 389.5 * 3 = 1.5.
void InputChecks() {
    eng::WebInput in;
    in.SetSizes(844, 390, 2532, 1170);  // a phone at pixel ratio 3
    in.Pointer(eng::PlatformEventType::PointerDown, 0, 0, 0);
    in.Pointer(eng::PlatformEventType::PointerUp, 0, 843, 389);
    std::vector<eng::PlatformEvent> out;
    in.Drain(out);
    // The size is tested first so that a missing event fails the check instead of being read out
    // of bounds.
    Check(out.size() == 2 && std::fabs(out[0].x - 1.5f) < 1e-3f &&
              std::fabs(out[0].y - 1168.5f) < 1e-3f,
          "the top left CSS pixel is the drawable's top left, y counted upwards");
    Check(out.size() == 2 && std::fabs(out[1].x - 2530.5f) < 1e-3f &&
              std::fabs(out[1].y - 1.5f) < 1e-3f,
          "the bottom right CSS pixel is the drawable's bottom right");
    // The browser's ids 9001 and 42 become 1 and 2. Releasing 9001 frees 1, which the next new
    // touch then gets although 2 is still held. Starting from 1 leaves 0 to mean no touch.
    int a = in.TouchId(9001, true), b = in.TouchId(42, true);
    in.ReleaseTouch(9001);
    int c = in.TouchId(7, true);
    Check(a == 1 && b == 2 && c == 1, "touches get the lowest free id from 1");
    Check(in.TouchId(12345, false) == 0, "a touch never started has no id");
    Check(eng::KeyFromBrowser(" ") == ' ' && eng::KeyFromBrowser("A") == 'a' &&
              eng::KeyFromBrowser("Escape") == eng::kKeyEscape &&
              eng::KeyFromBrowser("Enter") == '\r' &&
              eng::KeyFromBrowser("ArrowLeft") == eng::kKeyUnknown,
          "keys are named as on the desktop");
}

}  // namespace

int main() {
    std::string why;
    auto store = eng::LocalStorageSettings::Open(&why);
    Check(store != nullptr, "local storage opens: " + why);
    // Without a store the storage checks are skipped, but the input checks still run and the
    // result is still published, with the reason in its text.
    if (store) {
        if (page_loads() == 1)
            FirstLoad(*store);
        else
            SecondLoad(*store);
    }
    InputChecks();
    // Builds a JSON array by hand. The texts go in unescaped, so the wording of a check must not
    // contain a double quote or a backslash, or JSON.parse throws and window.sorvoChecks is not
    // set.
    std::string failures = "[";
    for (size_t i = 0; i < g_failures.size(); ++i)
        failures += (i ? ",\"" : "\"") + g_failures[i] + "\"";
    report(g_checks, (failures + "]").c_str());
    return 0;
}
