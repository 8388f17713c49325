#pragma once
// One reel built the way a machine builds it: a holder, three read points over the rows and a tile
// template with a SlotSymbol and a 2D collider; plus helpers that spin it at 60 frames per second
// while following the holder's turn.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "game/core/ray_caster.h"
#include "game/core/slot_group_behavior.h"
#include "game/presentation/slot_symbol.h"

namespace Sorvo::testing {

inline std::shared_ptr<eng::Prefab> TileTemplate() {
    auto p = std::make_shared<eng::Prefab>();
    p->ref = "test_tile";
    p->document = nlohmann::json::parse(R"({ "objects": [ { "name": "Tile", "components": [
        { "type": "SlotSymbol" }, { "type": "BoxCollider2D", "size": [3.85, 3.85] } ] } ] })");
    return p;
}

struct SpinTiming {
    float mainTime = 1.0f;
    float randomize = 0.1f;
    float inTime = 0.15f, outTime = 0.3f;
    float inAngle = 6, outAngle = 7;
    float frameTime = 1.0f / 60.0f;
};

class ReelRig {
public:
    // A strip whose symbol ids are its positions, so a tile's id names its strip position.
    explicit ReelRig(int stripLength, int tiles = 30) {
        eng::GameObject& g = world.CreateObject("Reel");
        reel = &g.AddComponent<SlotGroupBehavior>();
        reel->TilesGroup = &world.CreateObject("TilesGroup", &g.transform()).transform();
        const float row = SlotGroupBehavior::RowHeight(tiles);
        eng::Ref<RayCaster>* casters[] = {&reel->topRayCaster, &reel->middleRayCaster,
                                          &reel->bottomRayCaster};
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& rc = world.CreateObject("Row" + std::to_string(i), &g.transform());
            rc.transform().SetLocalPosition({0, row * static_cast<float>(1 - i), 0});
            *casters[i] = &rc.AddComponent<RayCaster>();
        }
        for (int i = 0; i < stripLength; ++i) reel->symbOrder.push_back(i);
        icons.resize(static_cast<size_t>(stripLength));
        reel->CreateSlotCylinder(icons, tiles, TileTemplate());
    }

    int Seen(const eng::Ref<RayCaster>& rc) const {
        ReelTile* s = rc->GetSymbol();
        return s ? s->iconID : -1;
    }

    // The holder's turn about X in degrees, known up to whole turns.
    float HolderAngle() const {
        eng::Quat q = reel->TilesGroup->localRotation();
        return 2.0f * std::atan2(q.x, q.w) * 57.29578f;
    }

    struct SpinTrace {
        int callbacks = 0;
        float turn = 0;                  // net turn over the spin, degrees
        float maxTurn = 0, minTurn = 0;  // extremes of the running turn
        int frames = 0;
    };

    // Spins to stop and steps frames until the reel's callback has come (or a time-out).
    SpinTrace Spin(int stop, const SpinTiming& t = {}) {
        SpinTrace trace;
        reel->NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseOutQuad,
                                     EaseAnim::EaseOutQuad, t.mainTime, t.randomize, t.inTime,
                                     t.outTime, t.inAngle, t.outAngle, stop,
                                     [&trace] { ++trace.callbacks; });
        float last = HolderAngle();
        for (; trace.callbacks == 0 && trace.frames < 60 * 60; ++trace.frames) {
            world.Step(t.frameTime);
            float now = HolderAngle();
            float d = std::remainder(now - last, 360.0f);  // frames turn far less than half a turn
            trace.turn += d;
            trace.maxTurn = std::max(trace.maxTurn, trace.turn);
            trace.minTurn = std::min(trace.minTurn, trace.turn);
            last = now;
        }
        // A few more frames show that nothing runs on after the callback.
        for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
        return trace;
    }

    eng::World world;
    SlotGroupBehavior* reel = nullptr;
    std::vector<SlotIcon> icons;
};

}  // namespace Sorvo::testing
