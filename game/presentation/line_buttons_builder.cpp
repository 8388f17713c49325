/*
 * Clones the button template once per pay line found in the world and ties each clone to its line
 * by number, position and label. All of it happens in Awake, so lines made later get no button.
 * The order in which the search returns the lines decides which number each one gets.
 */
#include "game/presentation/line_buttons_builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/text_label.h"
#include "engine/services/log.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/line_button_behavior.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LineButtonsBuilder)

void LineButtonsBuilder::Awake() {
    if (!buttonTemplate) return;
    const std::vector<LineBehavior*> lines = world().FindObjectsOfType<LineBehavior>();
    if (lines.empty()) {
        eng::LogWarning(gameObject().Path() + ": no pay lines in the scene, so no line buttons");
        return;
    }
    const int count = static_cast<int>(lines.size());
    // Five lines with leftCount -1 give (5 + 1) / 2 = 3 on the left and 2 on the right; a
    // leftCount above the line count is cut to it.
    const int left = leftCount < 0 ? (count + 1) / 2 : std::min(leftCount, count);
    for (int i = 0; i < count; ++i) {
        const bool onLeft = i < left;
        const int inColumn = onLeft ? left : count - left;
        const int row = onLeft ? i : i - left;
        // Three buttons at pitch 1.2 stand at +1.2, 0 and -1.2 from centerY, two at +0.6 and -0.6.
        const float y = centerY + pitch * (0.5f * static_cast<float>(inColumn - 1) - row);
        eng::GameObject& g = eng::Instantiate(*buttonTemplate, &transform());
        g.SetName("LineButton" + std::to_string(i + 1));
        g.transform().SetLocalPosition({onLeft ? leftX : rightX, y, 0});
        auto* button = g.GetComponent<LineButtonBehavior>();
        // Every clone comes from the same template, so the first failure ends the loop.
        if (!button) {
            eng::LogWarning(buttonTemplate->ref +
                            ": the line button template has no LineButtonBehavior");
            world().DestroyImmediate(&g);
            return;
        }
        button->number = i + 1;
        button->line = lines[static_cast<size_t>(i)];
        if (auto* label = g.GetComponentInChildren<eng::TextLabel>(true))
            label->text = std::to_string(i + 1);
    }
}

}  // namespace Sorvo
