#pragma once
// One reel: a cylinder of tiles turning about its horizontal axis. The cylinder has a fixed number
// of tiles; tiles passing its hidden back take the next symbol of the strip, so a strip of any
// length scrolls past the window. A spin turns the cylinder in three eased phases by exactly the
// tile steps that bring the drawn strip position to the front, plus whole passes over the strip.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/object.h"
#include "game/core/slot_icon.h"
#include "game/tween/ease.h"

namespace Sorvo {

class RayCaster;
class ReelTile;

class SlotGroupBehavior : public eng::Component {
public:
    // Designer fields.
    eng::Ref<eng::Transform> TilesGroup;  // the rotating holder of the tiles (child of the reel)
    std::vector<int> symbOrder;           // the strip: symbol ids; a stop position indexes it
    eng::Ref<RayCaster> topRayCaster;
    eng::Ref<RayCaster> middleRayCaster;
    eng::Ref<RayCaster> bottomRayCaster;
    float addRotateTime = 0;      // seconds added to this reel's main rotation
    float spinStartDelay = 0;     // seconds before this reel starts
    int spinStartRandomize = 0;   // percent spread of the start delay
    int spinSpeedMultiplier = 1;  // extra whole passes over the strip per spin

    // Set when built.
    int tileCount = 0;
    std::vector<ReelTile*> slotSymbols;  // index = tile number; children of TilesGroup
    std::vector<SlotIcon> sprites;       // the controller's symbol set
    // Running numbers grow with every tile that passes the back; they matter only modulo the tile
    // count and the strip length, so each spin takes whole common periods off them.
    int64_t nextReelSymbolToChange = 0;  // running number of the next tile to re-skin
    int64_t nextReelSymbolToSet = 0;     // running number given to a re-skinned tile
    int currOrderPosition = 0;           // strip position at the front
    float anglePerTileRad = 0;
    float anglePerTileDeg = 0;
    std::vector<float> symbProbabilities;
    float timeFactor = 1;  // every time of the next spin is scaled by this (the player's turbo)
    eng::Vec3 pos;         // scratch: offset of the tile under test from the holder
    int64_t next = 0;      // running counter of strip symbols handed out

    template <class F>
    void Fields(F& f) {
        f("TilesGroup", TilesGroup);
        f("symbOrder", symbOrder);
        f("topRayCaster", topRayCaster);
        f("middleRayCaster", middleRayCaster);
        f("bottomRayCaster", bottomRayCaster);
        f("addRotateTime", addRotateTime);
        f("spinStartDelay", spinStartDelay);
        f("spinStartRandomize", spinStartRandomize);
        f("spinSpeedMultiplier", spinSpeedMultiplier);
    }

    // The designer invariants, applied once the content is loaded.
    void Awake() override;
    void ApplyInvariants();

    void CreateSlotCylinder(const std::vector<SlotIcon>& sprites, int tileCount,
                            const std::shared_ptr<eng::Prefab>& tileTemplate);
    // Puts a new strip on a reel at rest: every tile shows the new strip's symbol for its running
    // number, and the strip position at the front is the one the front tile now shows, so the next
    // spin turns to its drawn stop as before. The symbol ids must be the reel's own.
    void ReplaceStrip(std::vector<int> strip);
    // One spin to strip position nextOrderPosition; mainRotateTimeRandomize is a fraction.
    // rotCallBack runs once, when the reel has stopped.
    void NextRotateCylinderEase(EaseAnim mainRotType, EaseAnim inRotType, EaseAnim outRotType,
                                float mainRotTime, float mainRotateTimeRandomize, float inRotTime,
                                float outRotTime, float inRotAngle, float outRotAngle,
                                int nextOrderPosition, std::function<void()> rotCallBack);
    // Brings a turning reel to its drawn stop at once: what is left of the start and the main
    // rotation becomes one short eased turn to the same angle, then the usual settle follows. Does
    // nothing once the settle has begun or while the reel stands.
    void QuickStop();
    // Re-skins, in running-number order, every tile that has entered the back window or passed the
    // back's centre during this spin, however many tiles the frame carried past.
    void ChangeIcon();
    // The strip position of the next symbol to hand out; advances next.
    int GetNextSymb();
    // Degrees from the front position forward to p; a stop at the front costs a full pass.
    float GetAngleToNextSymb(int nextOrderPosition) const;
    // The tile the read point over row (0 top, 1 middle, 2 bottom) sees, or nullptr.
    ReelTile* TileInRow(int row) const;
    // True when a read point sees a tile showing symbID; slotSymbols receives those tiles.
    bool HasSymbolInAnyRayCaster(int symbID, std::vector<ReelTile*>& slotSymbols) const;

    const std::vector<float>& SymbProbabilities() const { return symbProbabilities; }
    // Per symbol id: its share of this reel's strip; empty without symbols.
    std::vector<float> GetReelSymbHitPropabilities(const std::vector<SlotIcon>& symSprites) const;

    // The cylinder of tileCount tiles: its radius, and how far above the front tile's centre the
    // next tile's centre lies (the row height, where the top read point goes).
    static float CylinderRadius(int tileCount);
    static float RowHeight(int tileCount);

private:
    int StripLength() const { return static_cast<int>(symbOrder.size()); }
    // Puts the holder's X turn back on a whole number of tile steps.
    void SnapToTile();
    // Takes whole periods of the tile count and strip length off the running numbers.
    void RebaseCounters();
    // Tile steps of this spin's turn at which the next tile to re-skin reaches the back's centre.
    float StepsToBackOfNextTile() const;
    // Turns the holder by the change of a phase value since the last one applied.
    void ApplyTurn(float value, float& oldVal);

    // The running spin's phases, shared with their tweens.
    struct SpinRun;
    std::shared_ptr<SpinRun> run_;
    float spinSteps_ = 0;   // forward tile steps turned so far in this spin
    float nextBackAt_ = 0;  // spinSteps_ at which the next tile to re-skin is due at the back
};

}  // namespace Sorvo
