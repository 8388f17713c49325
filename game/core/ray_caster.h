#pragma once
// A fixed read point over one row of a reel window: finds the tile that the player sees there.
#include "engine/core/object.h"

namespace Sorvo {

class ReelTile;

class RayCaster : public eng::Component {
public:
    template <class F>
    void Fields(F&) {}

    // The tile under the read point's (x, y), or nullptr.
    ReelTile* GetSymbol() const;
};

}  // namespace Sorvo
