/*
 * Turns the pay lines found in the world into two columns of line buttons, once, on waking. For
 * every line the height of its first and last read point is converted to the builder's local
 * space, and those heights become rows that are split into slots, one slot per line of a column.
 * The left slots come first in one common list, and the smallest share in that list sets the drawn
 * size of every key. Each slot then becomes an instance of the template, scaled, given its touch
 * area and tied to its line.
 */
#include "game/presentation/line_buttons_builder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/services/log.h"
#include "game/core/ray_caster.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/line_button_behavior.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LineButtonsBuilder)

namespace {

struct Slot {
    int line = 0;     // index into the scene's lines
    float y = 0;      // centre, builder's local units
    float share = 0;  // height of its touch area
};

// Where a line meets the reels on one side, in the builder's space; false without read points.
bool SideY(const LineBehavior& line, bool left, const eng::Transform& space, float* y) {
    // The read points run from the first reel to the last, so front and back are the two sides. On
    // failure y is left untouched, and the caller relies on its starting value of 0.
    const auto& rc = line.rayCasters;
    if (rc.empty()) return false;
    const RayCaster* end = (left ? rc.front() : rc.back()).Get();
    if (!end) return false;
    *y = space.InverseTransformPoint(end->transform().position()).y;
    return true;
}

// The rows of one side, top first, from where every line meets it; each row's band reaches half way
// to its neighbours (a lone row takes `lone`) and is shared, in number order, by the column's lines
// that meet it.
std::vector<Slot> ColumnSlots(const std::vector<float>& sideRows,
                              const std::vector<std::pair<int, float>>& lineYs, float lone) {
    // Heights closer than 0.001 count as one row, so rounding in the transforms does not split a
    // row in two. The same tolerance matches lines to rows below, so every line finds a row.
    std::vector<float> rows;
    for (float y : sideRows) {
        bool known = false;
        for (float r : rows) known |= std::fabs(r - y) < 1e-3f;
        if (!known) rows.push_back(y);
    }
    std::sort(rows.begin(), rows.end(), [](float a, float b) { return a > b; });
    std::vector<Slot> slots;
    for (size_t r = 0; r < rows.size(); ++r) {
        const float above = r > 0 ? (rows[r - 1] - rows[r]) * 0.5f : -1;
        const float below = r + 1 < rows.size() ? (rows[r] - rows[r + 1]) * 0.5f : -1;
        // An outer row has one neighbour and mirrors that half distance to its open side. With
        // rows at 3, 0 and -3 each band reaches 1.5 up and 1.5 down.
        const float up = above > 0 ? above : below > 0 ? below : lone * 0.5f;
        const float down = below > 0 ? below : up;
        std::vector<int> members;
        for (const auto& [line, y] : lineYs)
            if (std::fabs(y - rows[r]) < 1e-3f) members.push_back(line);
        if (members.empty()) continue;
        // Three lines in the row at 0 with that band get a share of 1 each and centres at 1, 0 and
        // -1.
        const float share = (up + down) / static_cast<float>(members.size());
        for (size_t k = 0; k < members.size(); ++k)
            slots.push_back(
                {members[k], rows[r] + up - share * (static_cast<float>(k) + 0.5f), share});
    }
    return slots;
}

}  // namespace

void LineButtonsBuilder::Awake() {
    if (!buttonTemplate) return;
    const std::vector<LineBehavior*> lines = world().FindObjectsOfType<LineBehavior>();
    if (lines.empty()) {
        eng::LogWarning(gameObject().Path() + ": no pay lines in the scene, so no line buttons");
        return;
    }
    const int count = static_cast<int>(lines.size());
    // With leftCount at -1, five lines give three buttons on the left and two on the right.
    const int left = leftCount < 0 ? (count + 1) / 2 : std::min(leftCount, count);
    std::vector<std::pair<int, float>> leftYs, rightYs;
    std::vector<float> leftRows, rightRows;
    for (int i = 0; i < count; ++i) {
        const LineBehavior& line = *lines[static_cast<size_t>(i)];
        float l = 0, r = 0;
        if (!SideY(line, true, transform(), &l) || !SideY(line, false, transform(), &r))
            eng::LogWarning(line.gameObject().Path() +
                            ": a pay line without read points; its button stands at the centre");
        // Both row lists take every line, not just those of their own column, so the bands follow
        // all rows of the reels even where a column has no button.
        leftRows.push_back(l);
        rightRows.push_back(r);
        if (i < left)
            leftYs.push_back({i, l});
        else
            rightYs.push_back({i, r});
    }
    const float lone = touchWidth;  // a machine of one row: square-ish keys
    std::vector<Slot> slots = ColumnSlots(leftRows, leftYs, lone);
    const size_t leftSlots = slots.size();
    for (const Slot& s : ColumnSlots(rightRows, rightYs, lone)) slots.push_back(s);
    float smallest = slots.front().share;
    for (const Slot& s : slots) smallest = std::min(smallest, s.share);

    for (size_t k = 0; k < slots.size(); ++k) {
        const Slot& s = slots[k];
        eng::GameObject& g = eng::Instantiate(*buttonTemplate, &transform());
        g.SetName("LineButton" + std::to_string(s.line + 1));
        auto* button = g.GetComponent<LineButtonBehavior>();
        if (!button) {
            eng::LogWarning(buttonTemplate->ref +
                            ": the line button template has no LineButtonBehavior");
            // Every button comes from the same template, so the first failure ends the whole
            // build.
            world().DestroyImmediate(&g);
            return;
        }
        g.transform().SetLocalPosition({k < leftSlots ? leftX : rightX, s.y, 0});
        // The key is drawn at the same size everywhere; the touch area fills the row's share.
        const auto* sprite = g.GetComponent<eng::SpriteRenderer>();
        const float drawnHeight =
            sprite && sprite->sprite ? sprite->sprite->worldSize().y : s.share;
        const float keyHeight = std::min(smallest * drawnShare, maxDrawnHeight);
        const float scale = drawnHeight > 0 ? keyHeight / drawnHeight : 1;
        g.transform().SetLocalScale({scale, scale, 1});
        if (auto* collider = g.GetComponent<eng::BoxCollider2D>()) {
            // The collider is scaled along with its object, so dividing by the scale keeps the
            // wanted size: at scale 0.5 a width of 2.6 is stored as 5.2.
            collider->size = {touchWidth / scale, s.share / scale};
            collider->offset = {0, 0};
        }
        button->number = s.line + 1;
        button->line = lines[static_cast<size_t>(s.line)];
        if (auto* label = g.GetComponentInChildren<eng::TextLabel>(true))
            label->text = std::to_string(s.line + 1);
    }
}

}  // namespace Sorvo
