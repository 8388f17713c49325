// What --show opens in a screenshot: the pictures of a message box, the big win and a load.
#include "app/app_options.h"
#include "engine/content/scene_manager.h"
#include "game/scenes/scene_loader.h"
#include "game/windows/gui_controller.h"

namespace app {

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
    if (what == "loader") {
        SceneLoader* loader = SceneLoader::Instance.Get();
        if (!loader) {
            *error = "the scene has no scene loader";
            return false;
        }
        // Any other scene of the build list will do.
        for (const eng::SceneInfo& s : eng::SceneManager::BuildList())
            if (s.name != eng::SceneManager::ActiveScene().name) {
                loader->LoadSceneByName(s.name);
                return true;
            }
        *error = "the build list has no other scene to load";
        return false;
    }
    *error = "expected message, bigwin or loader";
    return false;
}

}  // namespace app
