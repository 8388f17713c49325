/*
 * Finds the tile under a read point by asking 2D physics for the collider at its x and y, ignoring
 * depth.
 */
#include "game/core/ray_caster.h"

#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "game/presentation/slot_symbol.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::RayCaster)

SlotSymbol* RayCaster::GetSymbol() const {
    eng::Vec3 p = transform().position();
    eng::BoxCollider2D* hit = eng::Physics2D::OverlapPoint({p.x, p.y});
    return hit ? hit->gameObject().GetComponent<SlotSymbol>() : nullptr;
}

}  // namespace Sorvo
