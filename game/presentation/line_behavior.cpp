/*
 * Shows a pay line as a row of dots along the path through its key dots. The dots are built once,
 * by Start or by the first burn, whichever comes first, so Draw has to supply the path and look
 * before that. Selecting the line starts a coroutine that reveals the dots group by group and then
 * hides them the same way; deselecting stops it and hides them all. Flashing works apart from
 * this, through property blocks kept in step with dotList by index.
 */
#include "game/presentation/line_behavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
#include "game/common/player_options.h"
#include "game/core/ray_caster.h"
#include "game/visuals/creator.h"
#include "game/visuals/sorting_order.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LineBehavior)

namespace {

constexpr size_t kBurnGroup = 3;         // dots toggled per frame by a burn
constexpr float kBurnPause = 1.5f;       // seconds after each sweep
constexpr int kSweeps = 2;               // the first shows the dots, the second hides them again
constexpr float kMaxSegmentDots = 1000;  // more in one segment means a broken spacing or path

// One NaN or infinite component is enough to fail, since it would spoil the length and every dot
// position worked out from it.
bool Finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// --- Dots

void LineBehavior::Start() {
    BuildDots();
    win.reset();
}

void LineBehavior::BuildDots() {
    // The flag is set before the work, so a line whose path is unusable warns once and stays
    // without dots instead of trying again at each burn.
    if (dotsBuilt_) return;
    dotsBuilt_ = true;
    // The key dots' own renderers join dotList below, so they need the same material to flash with
    // the rest.
    for (const auto& key : keyDots)
        if (key)
            if (auto* display = key->gameObject().GetComponent<eng::SpriteRenderer>())
                display->material = dotMaterial;
    // The dots start hidden. A line without a usable path gets an empty list, on which the later
    // loops do nothing.
    dotList = CreateDotLine(dotSprite, dotMaterial, dotSortingLayerID, SortingOrder::Lines,
                            dotDistance, false)
                  .value_or(DotList{});
    // rend and mpB hold one entry per dot in dotList order; LineFlashing pairs them by index.
    rend.clear();
    mpB.clear();
    for (const auto& dot : dotList) {
        rend.emplace_back(dot.Get());
        eng::MaterialPropertyBlock block;
        dot->GetPropertyBlock(block);
        mpB.push_back(std::move(block));
    }
}

std::optional<LineBehavior::DotList> LineBehavior::CreateDotLine(
    std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Material> material,
    int sortingLayerID, int sortingOrder, float distance, bool setActive) {
    // Fewer than two key dots make no segment, which gives no dots and no warning.
    if (keyDots.size() < 2) return std::nullopt;
    // A key dot that is gone or off the map leaves no path to follow.
    for (const auto& key : keyDots)
        if (!key || !Finite(key->position())) {
            eng::LogWarning("pay line " + gameObject().Path() +
                            ": a key dot is missing or not a position; the line has no dots");
            return std::nullopt;
        }
    DotList dots;
    // No new dots are made at the ends, because the key dots' own displays stand there. Segments
    // are added in path order, and the burn later walks the list in that order.
    for (size_t k = 1; k < keyDots.size(); ++k)
        CreateDotLine(dots, sprite, material, *keyDots[k - 1], *keyDots[k], sortingLayerID,
                      sortingOrder, distance, false, false, true);
    for (const auto& dot : dots)
        if (dot) dot->gameObject().SetActive(setActive);
    return dots;
}

eng::SpriteRenderer* LineBehavior::NewDot(const std::shared_ptr<eng::Sprite>& sprite,
                                          const std::shared_ptr<eng::Material>& material,
                                          eng::Vec3 at, int sortingLayerID, int sortingOrder) {
    eng::SpriteRenderer* dot = Creator::CreateSpriteAtPosition(&transform(), sprite, material, at,
                                                               sortingLayerID, sortingOrder);
    if (dot) dot->color = dotColor;
    return dot;
}

void LineBehavior::CreateDotLine(DotList& dList, std::shared_ptr<eng::Sprite> sprite,
                                 std::shared_ptr<eng::Material> material,
                                 const eng::Transform& start, const eng::Transform& end,
                                 int sortingLayerID, int sortingOrder, float dist,
                                 bool createStartPoint, bool createEndPoint, bool addExisting) {
    auto addOwnDisplay = [&](const eng::Transform& key) {
        auto* display = key.gameObject().GetComponent<eng::SpriteRenderer>();
        if (!addExisting || !display) return;
        display->sortingLayer = sortingLayerID;
        display->sortingOrder = sortingOrder;
        // An inner key dot ends one segment and starts the next. Listed twice, it would be flipped
        // twice in a sweep and end up as it began.
        if (std::find(dList.begin(), dList.end(), display) == dList.end())
            dList.emplace_back(display);
    };
    const eng::Vec3 from = start.position();
    const eng::Vec3 v = end.position() - from;
    const float m = v.Length();

    addOwnDisplay(start);
    if (createStartPoint)
        if (auto* dot = NewDot(sprite, material, from, sortingLayerID, sortingOrder))
            dList.emplace_back(dot);
    // Two key dots at the same spot give no direction to place dots along.
    if (m == 0) return;

    // Counts the points of the segment with both ends included. A segment no longer than the
    // spacing has just its 2 ends and gets nothing between them.
    const float steps = m > dist ? m / dist + 1 : 2;
    // Written as a negation so that a NaN spacing is caught along with zero and negative ones. The
    // size is checked before the conversion below, which is undefined for a float that does not
    // fit an int.
    if (!(dist > 0) || !std::isfinite(steps) || steps > kMaxSegmentDots) {
        eng::LogWarning("pay line " + gameObject().Path() + ": no dots between two key dots " +
                        std::to_string(m) + " apart at a spacing of " + std::to_string(dist));
    } else {
        // The spacing stretches or shrinks to fit whole gaps. Length 10 at spacing 3 gives 4.33,
        // so 4 points and 3 gaps of 3.33. At spacing 2, lengths 5 and 7 give 3.5 and 4.5, and both
        // round to 4.
        const int c = static_cast<int>(std::nearbyint(steps));  // halves go to the even neighbour
        // Skips the first and last points, which are the key dots' places. As c is at least 2
        // here, the division by c - 1 is never by zero.
        for (int e = 1; e < c - 1; ++e)
            if (auto* dot = NewDot(sprite, material,
                                   from + v * (static_cast<float>(e) / static_cast<float>(c - 1)),
                                   sortingLayerID, sortingOrder))
                dList.emplace_back(dot);
    }
    if (createEndPoint)
        if (auto* dot = NewDot(sprite, material, end.position(), sortingLayerID, sortingOrder))
            dList.emplace_back(dot);
    addOwnDisplay(end);
}

void LineBehavior::SetLineVisible(bool visible) {
    for (const auto& dot : dotList)
        if (dot) dot->gameObject().SetActive(visible);
}

void LineBehavior::SetLineRenderOrder(int order) {
    for (const auto& dot : dotList)
        if (dot) dot->sortingOrder = order;
}

void LineBehavior::LineFlashing(bool flashing) {
    static const int fadeEnable = eng::PropertyId("_FadeEnable");
    static const int fadeSpeed = eng::PropertyId("_FadeSpeed");  // pulses per second
    // Calmer effects slow the pulse down to their rate; otherwise the material's own applies.
    const bool calm = flashing && PlayerOptions::Calm();
    const float speed = dotMaterial ? dotMaterial->GetFloat(fadeSpeed) : 0.0f;
    // Only the per-dot blocks change: the dot material is shared by every line.
    for (size_t i = 0; i < mpB.size() && i < rend.size(); ++i) {
        // Clearing also drops a calm speed set earlier, so the material's own speed applies again.
        // The calm rate is only an upper limit: a material that pulses more slowly keeps its pace.
        mpB[i].Clear();
        mpB[i].SetFloat(fadeEnable, flashing ? 1.0f : 0.0f);
        if (calm) mpB[i].SetFloat(fadeSpeed, std::min(speed, PlayerOptions::kCalmFlashesPerSecond));
        if (rend[i]) rend[i]->SetPropertyBlock(mpB[i]);
    }
}

// --- Selection and burn

void LineBehavior::Select(bool, float burnDelay) {
    // Set before the burn starts, because BurnSequence leaves at once when the line is not
    // selected.
    isSelected = true;
    LineBurn(true, burnDelay, nullptr);
}

void LineBehavior::DeSelect() {
    isSelected = false;
    LineBurn(false, 0, nullptr);
}

// Starting a burn while another runs replaces it. completeCallBack runs only when a sequence
// reaches its end, so not for one stopped here, nor when burn is false.
void LineBehavior::LineBurn(bool burn, float, std::function<void()> completeCallBack) {
    // A line can be selected before its Start has run, so the dots are built here if needed.
    BuildDots();
    burnCancel = !burn;
    if (burn_) StopCoroutine(burn_);
    burn_ = {};
    // The sweeps flip each dot instead of setting it, so they need every dot hidden at the start.
    // A burn stopped halfway would otherwise leave some to be flipped the wrong way.
    SetLineVisible(false);
    if (burn) burn_ = StartCoroutine(BurnSequence(std::move(completeCallBack)));
}

bool LineBehavior::ToggleGroup(size_t first) {
    for (size_t i = first; i < first + kBurnGroup && i < dotList.size(); ++i)
        if (eng::SpriteRenderer* dot = dotList[i].Get())
            dot->gameObject().SetActive(!dot->gameObject().activeSelf());
    // False ends the sweep. With 7 dots the groups start at 0, 3 and 6, and the last reaches past
    // the end. With 6 dots the call at 6 flips nothing and returns false. An empty list ends on
    // the first call.
    return first + kBurnGroup <= dotList.size();
}

eng::Coroutine LineBehavior::BurnSequence(std::function<void()> completeCallBack) {
    if (!isSelected) co_return;
    for (int sweep = 0; sweep < kSweeps && isSelected && !burnCancel; ++sweep) {
        // One group per frame; a group that reaches past the last dot ends the walk.
        for (size_t first = 0; ToggleGroup(first); first += kBurnGroup) {
            co_await eng::EndOfFrame{};
            // The line may have been deselected or the burn cancelled during the wait, so both are
            // checked again before more dots are flipped.
            if (!isSelected || burnCancel) break;
        }
        // After the first sweep this keeps the whole line in view; after the second it holds back
        // the callback while the line is hidden.
        co_await eng::WaitForSeconds{kBurnPause};
    }
    // Cleared before the callback, which may start another burn: LineBurn then finds no handle to
    // this finishing sequence, and the new handle is not wiped afterwards.
    burn_ = {};
    if (completeCallBack) completeCallBack();
}

// --- Building

void LineBehavior::Draw(const LineDrawing& drawing) {
    // Has to run before the dots are built, as BuildDots does its work only once and later changes
    // to the path or look would not show.
    dotSprite = drawing.dotSprite;
    dotMaterial = drawing.dotMaterial;
    dotSortingLayerID = drawing.dotSortingLayerID;
    dotDistance = drawing.dotDistance;
    if (drawing.dotColor) dotColor = *drawing.dotColor;
    eng::World& world = gameObject().world();
    for (size_t k = 0; k < drawing.keyDots.size(); ++k) {
        eng::GameObject& key =
            world.CreateStagedObject("KeyDot" + std::to_string(k + 1), &transform());
        key.transform().SetPosition(drawing.keyDots[k]);
        // Without a sprite the key dot is only a point on the path, with no display of its own to
        // add to the dots.
        if (dotSprite) {
            auto& display = key.AddComponent<eng::SpriteRenderer>();
            display.sprite = dotSprite;
            display.color = dotColor;
        }
        // Hidden like the other dots until a burn flips it.
        key.SetActive(false);
        // Appends to the path, so key dots already present stay in front of the new ones.
        keyDots.emplace_back(&key.transform());
    }
}

}  // namespace Sorvo
