/*
 * Finds the tile at a read point through a 2D physics query; no collider there, or one without a
 * ReelTile, gives nullptr.
 */
#include "game/core/ray_caster.h"

#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "game/core/reel_tile.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::RayCaster)

ReelTile* RayCaster::GetSymbol() const {
    eng::Vec3 p = transform().position();
    eng::BoxCollider2D* hit = eng::Physics2D::OverlapPoint({p.x, p.y});
    return hit ? hit->gameObject().GetComponent<ReelTile>() : nullptr;
}

}  // namespace Sorvo
