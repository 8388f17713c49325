/*
 * Calls DontDestroyOnLoad on its own object as soon as it awakes.
 */
#include "game/tween/dont_destroy_obj.h"

#include "engine/content/registry.h"

namespace Sorvo {

void DontDestroyObj::Awake() {
    gameObject().DontDestroyOnLoad();
}

}  // namespace Sorvo

SORVO_COMPONENT(Sorvo::DontDestroyObj)
