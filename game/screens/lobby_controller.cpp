/*
 * Carries a tile's click to the scene loader. LobbyTile looks up the LobbyController in the world
 * at the moment of the click and passes its scene name, and the controller hands that on to the
 * loader. With no controller in the world the click does nothing.
 */
#include "game/screens/lobby_controller.h"

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/ui/scene_event.h"
#include "game/common/instance.h"
#include "game/scenes/scene_loader.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LobbyController)
SORVO_COMPONENT(Sorvo::LobbyTile)
SORVO_METHOD(Sorvo::LobbyController, Slider_Click)
SORVO_METHOD(Sorvo::LobbyTile, Click)

void LobbyController::SceneLoad(int scene) {
    WithInstance<SceneLoader>([scene](SceneLoader& loader) { loader.LoadScene(scene); });
}

void LobbyController::SceneLoadByName(const std::string& scene) {
    // The name need not outlive this call, since AsyncLoadBeatyByName takes its own copy.
    WithInstance<SceneLoader>([&scene](SceneLoader& loader) { loader.LoadSceneByName(scene); });
}

void LobbyTile::Click() {
    if (LobbyController* lobby = world().FindObjectOfType<LobbyController>())
        lobby->SceneLoadByName(sceneName);
}

}  // namespace Sorvo
