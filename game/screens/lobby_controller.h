#pragma once
// The lobby's machine buttons: each tile names its machine's scene, and a click loads it through
// the scene loader.
#include <string>

#include "engine/core/object.h"

namespace Sorvo {

class LobbyController : public eng::Component {
public:
    template <class F>
    void Fields(F&) {}

    void SceneLoad(int scene);
    void SceneLoadByName(const std::string& scene);
    void Slider_Click() {}
};

// One machine tile of the lobby: its button's click loads sceneName.
class LobbyTile : public eng::Component {
public:
    std::string sceneName;

    template <class F>
    void Fields(F& f) {
        f("sceneName", sceneName);
    }

    void Click();
};

}  // namespace Sorvo
