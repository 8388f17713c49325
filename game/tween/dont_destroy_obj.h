#pragma once
// Marker component: its scene object survives scene loads (the tween engine's and the scene
// loader's objects carry it).
#include "engine/core/object.h"

namespace Sorvo {

class DontDestroyObj : public eng::Component {
public:
    void Awake() override;
};

}  // namespace Sorvo
