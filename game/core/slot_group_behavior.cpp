#include "game/core/slot_group_behavior.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/content/content_error.h"
#include "engine/content/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/random.h"
#include "game/core/machine_model.h"
#include "game/core/ray_caster.h"
#include "game/core/reel_tile.h"
#include "game/tween/simple_tween.h"
#include "game/tween/tween_seq.h"
#include "game/visuals/sorting_order.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotGroupBehavior)

namespace {
constexpr float kDeg2Rad = 0.017453292f;  // pi / 180 in single precision
constexpr float kTwoPi = 6.2831855f;
constexpr float kTileSpacing = 3.85f;  // distance between neighbouring tile centres
// The back window where hidden tiles are re-skinned: offsets from the holder in world units.
constexpr float kBackWindowHalfHeight = 10.0f;
constexpr float kQuickStopTime = 0.25f;  // seconds of the eased turn that a quick stop runs
}  // namespace

struct SlotGroupBehavior::SpinRun {
    enum Phase { Start = 0, Main = 1, Settle = 2 };
    float oldVal = 0;    // the last turn applied to the holder
    float mainEnd = 0;   // where the main rotation ends, past the stop by the settle angle
    int phase = Start;   // the phase running now
    TweenId tween = 0;   // its tween
    bool quick = false;  // a quick stop has taken over the start and the main rotation
    std::function<void()> finish;  // ends the running phase and goes on with the sequence
};

void SlotGroupBehavior::Awake() {
    ApplyInvariants();
}

void SlotGroupBehavior::ApplyInvariants() {
    spinStartRandomize = eng::Clamp(spinStartRandomize, 0, 20);
    spinStartDelay = std::max(0.0f, spinStartDelay);
    spinSpeedMultiplier = std::max(0, spinSpeedMultiplier);
    addRotateTime = std::max(0.0f, addRotateTime);
}

void SlotGroupBehavior::CreateSlotCylinder(const std::vector<SlotIcon>& icons, int tiles,
                                           const std::shared_ptr<eng::Prefab>& tileTemplate) {
    if (!TilesGroup || !tileTemplate)
        throw eng::ContentError("", gameObject().Path(),
                                !TilesGroup ? "TilesGroup" : "tileTemplate",
                                "a reel needs a tile holder and a tile template");
    sprites = icons;
    tileCount = tiles;
    slotSymbols.assign(static_cast<size_t>(tileCount), nullptr);
    anglePerTileDeg = 360.0f / static_cast<float>(tileCount);
    anglePerTileRad = anglePerTileDeg * kDeg2Rad;
    const float radius = CylinderRadius(tileCount);

    eng::Vec3 holder = TilesGroup->localPosition();
    TilesGroup->SetLocalPosition({holder.x, holder.y, radius});

    for (int i = 0; i < tileCount; ++i) {
        eng::GameObject& tile = eng::Instantiate(*tileTemplate, transform().position());
        auto* symbol = tile.GetComponent<ReelTile>();
        if (!symbol)
            throw eng::ContentError(tileTemplate->ref, "", "", "a reel tile needs a SlotSymbol");
        slotSymbols[i] = symbol;
        eng::Transform& t = tile.transform();
        t.SetParent(&*TilesGroup, false);
        const float angle = static_cast<float>(i) * anglePerTileRad;
        t.SetLocalPosition({0, radius * std::sin(angle), -radius * std::cos(angle)});
        t.SetLocalScale({1, 1, 1});
        t.SetLocalEulerAngles({static_cast<float>(i) * anglePerTileDeg, 0, 0});
        char name[32];
        std::snprintf(name, sizeof name, "SlotSymbol: %02d", i);
        tile.SetName(name);
        if (auto* renderer = tile.GetComponent<eng::SpriteRenderer>())
            renderer->sortingOrder = SortingOrder::Symbols;
    }
    for (int i = 0; i < tileCount; ++i) {
        int s = symbOrder[GetNextSymb()];
        slotSymbols[i]->SetIcon(sprites[s], s);
        slotSymbols[i]->SetPosition(i);
    }
    nextReelSymbolToSet = tileCount;
    spinSteps_ = 0;
    nextBackAt_ = StepsToBackOfNextTile();
    symbProbabilities = GetReelSymbHitPropabilities(sprites);
}

void SlotGroupBehavior::ReplaceStrip(std::vector<int> strip) {
    if (strip.empty()) return;
    symbOrder = std::move(strip);
    const int64_t length = StripLength();
    // A tile with running number p shows strip position p modulo the length, and `next` is the
    // running number the next re-skinned tile takes.
    for (ReelTile* tile : slotSymbols) {
        if (!tile) continue;
        const int64_t p = tile->Position();
        const int s = symbOrder[static_cast<size_t>(((p % length) + length) % length)];
        if (s >= 0 && static_cast<size_t>(s) < sprites.size())
            tile->SetIcon(sprites[static_cast<size_t>(s)], s);
    }
    if (middleRayCaster)
        if (const ReelTile* front = middleRayCaster->GetSymbol())
            currOrderPosition = static_cast<int>(((front->Position() % length) + length) % length);
    currOrderPosition %= static_cast<int>(length);
    symbProbabilities = GetReelSymbHitPropabilities(sprites);
}

float SlotGroupBehavior::CylinderRadius(int tiles) {
    return static_cast<float>(tiles + 1) * kTileSpacing / kTwoPi;
}

float SlotGroupBehavior::RowHeight(int tiles) {
    return CylinderRadius(tiles) * std::sin(kTwoPi / static_cast<float>(tiles));
}

int SlotGroupBehavior::GetNextSymb() {
    // The remainder of a non-negative counter: the same value a float remainder gives while the
    // counter is exactly representable, and still right after a few hundred thousand spins.
    int result = static_cast<int>(next % StripLength());
    ++next;
    return result;
}

float SlotGroupBehavior::GetAngleToNextSymb(int p) const {
    if (currOrderPosition < p) return static_cast<float>(p - currOrderPosition) * anglePerTileDeg;
    return static_cast<float>(StripLength() + p - currOrderPosition) * anglePerTileDeg;
}

void SlotGroupBehavior::SnapToTile() {
    eng::Vec3 e = TilesGroup->localEulerAngles();
    // A turn beyond 90 degrees about X decomposes as (180 - turn, 180, 180); snapping the angle
    // the decomposition shows would then miss a tile step when 180 is not a whole number of steps.
    bool folded = std::fabs(e.y - 180.0f) < 90.0f && std::fabs(e.z - 180.0f) < 90.0f;
    float turn = folded ? 180.0f - e.x : e.x;
    float snapped = anglePerTileDeg * std::nearbyint(turn / anglePerTileDeg);  // ties to even
    e.x = folded ? 180.0f - snapped : snapped;
    TilesGroup->SetLocalEulerAngles(e);
}

void SlotGroupBehavior::ApplyTurn(float value, float& oldVal) {
    TilesGroup->Rotate({1, 0, 0}, value - oldVal, eng::Space::Self);
    oldVal = value;
    spinSteps_ = -value / anglePerTileDeg;  // the value is the turn since the spin began
}

void SlotGroupBehavior::RebaseCounters() {
    if (tileCount <= 0 || StripLength() <= 0) return;
    const int64_t period =
        std::lcm(static_cast<int64_t>(tileCount), static_cast<int64_t>(StripLength()));
    const int64_t cut = nextReelSymbolToChange / period * period;
    if (cut <= 0) return;
    nextReelSymbolToChange -= cut;
    nextReelSymbolToSet -= cut;
    next -= cut;
    for (ReelTile* tile : slotSymbols) tile->SetPosition(tile->Position() - cut);
}

float SlotGroupBehavior::StepsToBackOfNextTile() const {
    // The front tile is the one nearest the viewer; its running number is the turn so far in tile
    // steps, and running number p reaches the back's centre half a cylinder later.
    if (slotSymbols.empty()) return 0;
    const eng::Quat turn = TilesGroup->localRotation();
    const ReelTile* front = slotSymbols.front();
    float nearest = 0;
    for (const ReelTile* tile : slotSymbols) {
        const float z = turn.Rotate(tile->transform().localPosition()).z;
        if (tile == slotSymbols.front() || z < nearest) {
            nearest = z;
            front = tile;
        }
    }
    return static_cast<float>(nextReelSymbolToChange - front->Position()) +
           static_cast<float>(tileCount) * 0.5f;
}

void SlotGroupBehavior::NextRotateCylinderEase(EaseAnim mainRotType, EaseAnim inRotType,
                                               EaseAnim outRotType, float mainRotTime,
                                               float mainRotateTimeRandomize, float inRotTime,
                                               float outRotTime, float inRotAngle,
                                               float outRotAngle, int nextOrderPosition,
                                               std::function<void()> rotCallBack) {
    // Designers may have edited the reel since it woke; its own fields are clamped again first.
    ApplyInvariants();
    const float r = eng::Clamp(mainRotateTimeRandomize, 0.0f, 0.2f);
    const float mainTime =
        addRotateTime + eng::Random::Range((1 - r) * mainRotTime, (1 + r) * mainRotTime);
    const float r2 = static_cast<float>(spinStartRandomize) / 100.0f;  // at most 20 percent
    const float startDelay =
        eng::Random::Range(spinStartDelay * (1 - r2), spinStartDelay * (1 + r2));
    inRotTime = eng::Clamp(inRotTime, 0.0f, 1.0f);
    outRotTime = eng::Clamp(outRotTime, 0.0f, 1.0f);
    inRotAngle = eng::Clamp(inRotAngle, 0.0f, 10.0f);
    outRotAngle = eng::Clamp(outRotAngle, 0.0f, 10.0f);

    const float angle =
        GetAngleToNextSymb(nextOrderPosition) +
        anglePerTileDeg * static_cast<float>(static_cast<int64_t>(StripLength()) *
                                             static_cast<int64_t>(spinSpeedMultiplier));
    SnapToTile();
    RebaseCounters();
    spinSteps_ = 0;
    nextBackAt_ = StepsToBackOfNextTile();

    // The holder's turn always equals the running phase's value; the tweens belong to the holder.
    const float factor = timeFactor > 0 ? timeFactor : 1.0f;
    // The reel and the running tweens own the run; the sequence's steps hold it weakly, since the
    // run holds the running step's continuation.
    run_ = std::make_shared<SpinRun>();
    run_->mainEnd = -(angle + outRotAngle);
    const std::weak_ptr<SpinRun> weakRun = run_;
    eng::Ref<SlotGroupBehavior> self(this);
    eng::Ref<eng::GameObject> holder(&TilesGroup->gameObject());
    // One phase: a value tween that turns the holder, re-skinning during the main rotation only;
    // then is run when the tween completes, before the sequence goes on.
    auto phase = [=](int index, float from, float to, float time, EaseAnim ease, float delay,
                     bool reskin, std::function<void()> then) {
        return [=](std::function<void()> done) {
            std::shared_ptr<SpinRun> run = weakRun.lock();
            if (!run) return;  // the reel is gone: its spin ends quietly
            auto finish = [then, done] {
                if (then) then();
                done();
            };
            run->phase = index;
            // A quick stop has already turned the reel past the start and the main rotation.
            if (run->quick && index != SpinRun::Settle) return finish();
            run->finish = finish;
            run->tween = SimpleTween::Value(holder, from, to, time * factor)
                             .SetEase(ease)
                             .SetDelay(delay * factor)
                             .SetOnUpdate([self, run, reskin](float v) {
                                 if (!self) return;
                                 self->ApplyTurn(v, run->oldVal);
                                 if (reskin) self->ChangeIcon();
                             })
                             .AddCompleteCallBack(finish)
                             .ID();
        };
    };
    const float mainEnd = run_->mainEnd;
    TweenSeq seq;
    seq.Add(phase(SpinRun::Start, 0, inRotAngle, inRotTime, inRotType, startDelay, false, nullptr));
    seq.Add(phase(SpinRun::Main, inRotAngle, mainEnd, mainTime, mainRotType, 0, true, nullptr));
    seq.Add(phase(SpinRun::Settle, mainEnd, -angle, outRotTime, outRotType, 0, false,
                  [self, weakRun, nextOrderPosition, rotCallBack] {
                      if (self) {
                          self->currOrderPosition = nextOrderPosition;
                          if (self->run_ == weakRun.lock()) self->run_.reset();
                      }
                      if (rotCallBack) rotCallBack();
                  }));
    seq.Start();
}

void SlotGroupBehavior::QuickStop() {
    if (!run_ || run_->quick || run_->phase == SpinRun::Settle || !TilesGroup) return;
    std::shared_ptr<SpinRun> run = run_;
    run->quick = true;
    SimpleTween::Remove(run->tween);  // at once and without callbacks: its turn stops here
    eng::Ref<SlotGroupBehavior> self(this);
    SimpleTween::Value(&TilesGroup->gameObject(), run->oldVal, run->mainEnd, kQuickStopTime)
        .SetEase(EaseAnim::EaseOutQuad)
        .SetOnUpdate([self, run](float v) {
            if (!self) return;
            self->ApplyTurn(v, run->oldVal);
            self->ChangeIcon();
        })
        .AddCompleteCallBack([run] {
            // The interrupted phase ends here; the sequence skips what the turn has covered.
            if (auto finish = run->finish) finish();
        });
}

void SlotGroupBehavior::ChangeIcon() {
    // The tile's offset from the holder in world units: the holder's placement applied to the
    // tile's local position, which equals the difference of the two world positions.
    const eng::Mat4& holder = TilesGroup->LocalToWorld();
    // A slow frame can carry several tiles, even a whole window of them, past the back at once.
    // Every tile due by the turn is re-skinned, strictly in running-number order, whether or not
    // it is still inside the window; tile i always holds a running number equal to i modulo the
    // tile count, so the next one to re-skin is known. Tiles carried past more than once in one
    // frame would only be re-skinned again before anyone sees them: their turns are skipped.
    const float overdue = spinSteps_ - nextBackAt_;
    if (overdue >= static_cast<float>(tileCount)) {
        const int64_t skip = static_cast<int64_t>(overdue) - tileCount + 1;
        nextReelSymbolToChange += skip;
        nextReelSymbolToSet += skip;
        next += skip;
        nextBackAt_ += static_cast<float>(skip);
    }
    for (int k = 0; k < tileCount; ++k) {
        ReelTile* tile = slotSymbols[static_cast<size_t>(nextReelSymbolToChange % tileCount)];
        pos = holder.TransformVector(tile->transform().localPosition());
        const bool due = spinSteps_ >= nextBackAt_;
        const bool inWindow =
            pos.y > -kBackWindowHalfHeight && pos.y < kBackWindowHalfHeight && pos.z > 0;
        if (!due && !inWindow) return;
        tile->SetPosition(nextReelSymbolToSet);
        int s = symbOrder[GetNextSymb()];
        tile->SetIcon(sprites[s], s);
        ++nextReelSymbolToChange;
        ++nextReelSymbolToSet;
        nextBackAt_ += 1;
    }
}

ReelTile* SlotGroupBehavior::TileInRow(int row) const {
    const RayCaster* points[] = {topRayCaster.Get(), middleRayCaster.Get(), bottomRayCaster.Get()};
    const RayCaster* point = row >= 0 && row < 3 ? points[row] : nullptr;
    return point ? point->GetSymbol() : nullptr;
}

bool SlotGroupBehavior::HasSymbolInAnyRayCaster(int symbID, std::vector<ReelTile*>& found) const {
    found.clear();
    for (const eng::Ref<RayCaster>* rc : {&topRayCaster, &middleRayCaster, &bottomRayCaster}) {
        if (!*rc) continue;
        ReelTile* s = (*rc)->GetSymbol();
        if (s && s->iconID == symbID) found.push_back(s);
    }
    return !found.empty();
}

std::vector<float> SlotGroupBehavior::GetReelSymbHitPropabilities(
    const std::vector<SlotIcon>& symSprites) const {
    return StripShares(symbOrder, static_cast<int>(symSprites.size()));
}

}  // namespace Sorvo
