// What --show opens in a screenshot: a message box, the big win, a load, or one of the windows.
#include "app/app_options.h"
#include "engine/content/scene_manager.h"
#include "game/core/slot_controller.h"
#include "game/scenes/scene_loader.h"
#include "game/windows/gui_controller.h"

namespace app {

// Opens the one thing that the given name asks for in the current scene, or sets *error and
// returns false. Windows and messages go through the GuiController instance, the loader through
// the SceneLoader, and the pay table also needs a SlotController to choose its layout. These
// instances are looked up on each call, so the scene has to be loaded first. The error pointer is
// written without a check and must not be null. True means that the request was made; nothing here
// waits for a window or a load to finish.
bool ShowForScreenshot(const std::string& what, std::string* error) {
    if (what == "message" || what == "bigwin") {
        Sorvo::GuiController* gui = Sorvo::GuiController::Instance.Get();
        if (!gui) {
            *error = "the scene has no window manager";
            return false;
        }
        if (what == "message")
            gui->ShowMessageWithYesCloseButton(
                "OUT OF COINS", "You have no money. Open the shop?", [] {}, [] {});
        else
            gui->ShowMessageBigWin("12500", "", 60, nullptr);
        return true;
    }
    if (what == "level" || what == "levelup" || what == "about" || what == "bigdeal") {
        Sorvo::GuiController* gui = Sorvo::GuiController::Instance.Get();
        if (!gui) {
            *error = "the scene has no window manager";
            return false;
        }
        // The outer test admits four names and the string equals just one of them, so exactly one
        // of these calls runs.
        if (what == "level") gui->ShowLevelXP(98.5f);
        if (what == "levelup")
            gui->ShowMessageLevelUpCongratulation(
                "5000", "7", [] {}, nullptr, nullptr);
        if (what == "about")
            gui->ShowMessageAbout(
                "ABOUT", "Sorvo: free coins, no payments.", [] {}, nullptr, nullptr);
        if (what == "bigdeal")
            gui->ShowMessageBigDeal(
                "BIG DEAL", "5000 free coins are waiting.", [] {}, [] {}, nullptr);
        return true;
    }
    if (what == "settings" || what == "shop" || what == "paytable") {
        Sorvo::GuiController* gui = Sorvo::GuiController::Instance.Get();
        if (!gui) {
            *error = "the scene has no window manager";
            return false;
        }
        if (what == "settings") gui->ShowSettings();
        if (what == "shop") gui->ShowShop();
        if (what == "paytable") {
            const Sorvo::SlotController* machine = Sorvo::SlotController::Instance.Get();
            // Settings and shop open without a machine; the pay table fails here before any window
            // is shown.
            if (!machine) {
                *error = "the scene has no machine";
                return false;
            }
            // Three slot groups select the 3x3 window and any other count the 3x5 one, so a
            // machine with five or six groups gets 3x5.
            if (machine->slotGroupsBeh.size() == 3)
                gui->ShowGameInfo3x3();
            else
                gui->ShowGameInfo3x5();
        }
        return true;
    }
    if (what == "loader") {
        SceneLoader* loader = SceneLoader::Instance.Get();
        if (!loader) {
            *error = "the scene has no scene loader";
            return false;
        }
        // Any other scene of the build list will do.
        for (const eng::SceneInfo& s : eng::SceneManager::BuildList())
            if (s.name != eng::SceneManager::ActiveScene().name) {
                // Takes the first name in list order that differs from the active scene: for A, B,
                // C it loads B while A is active, and A while B is. Returning at once keeps it to
                // a single load.
                loader->LoadSceneByName(s.name);
                return true;
            }
        *error = "the build list has no other scene to load";
        // Reached when the list is empty or names only the active scene.
        return false;
    }
    *error =
        "expected message, bigwin, loader, settings, shop, paytable, level, levelup, about or "
        "bigdeal";
    // Names are compared exactly, so "Shop" or an empty name ends here too. A name added above
    // belongs in this message as well.
    return false;
}

}  // namespace app
