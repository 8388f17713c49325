/*
 * Fills one symbol's row from the slot controller's data. Start finds the controller, Init takes
 * the sprite that belongs to iconId, and ShowPays then looks up three run lengths through RunPay.
 * Image and text references that are unset are skipped.
 */
#include "game/screens/pay_table_icon.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"
#include "game/core/pay_line.h"
#include "game/core/slot_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::PayTableIcon)

int RunPay(const std::vector<PayLine>& payTable, int symbolId, int count) {
    for (const PayLine& entry : payTable) {
        // A line shorter than count must be dropped here: {2,2,2} would otherwise pass for a run
        // of four, as the loop tests only the cells that exist.
        if (static_cast<int>(entry.line.size()) < count) continue;
        bool run = true;
        // For symbol 2 and count 3, {2,2,2,-1,-1} matches, while {2,2,2,2,-1} fails at its fourth
        // cell.
        for (size_t i = 0; i < entry.line.size() && run; ++i)
            run = static_cast<int>(i) < count ? entry.line[i] == symbolId : entry.line[i] < 0;
        if (run) return entry.pay;
    }
    return 0;
}

void PayTableIcon::Start() {
    WithInstance<SlotController>([this](SlotController& sc) {
        if (iconId >= 0 && iconId < static_cast<int>(sc.slotIcons.size()))
            Init(sc.slotIcons[iconId].iconSprite, iconId, 0, 0, 0);
        ShowPays(sc.payTable);
    });
}

void PayTableIcon::Init(std::shared_ptr<eng::Sprite> iconSprite, int id, int, int, int) {
    if (iconImage) iconImage->sprite = std::move(iconSprite);
    iconId = id;
}

void PayTableIcon::ShowPays(const std::vector<PayLine>& payTable) {
    const std::pair<eng::Text*, int> rows[] = {
        {iconText_3.Get(), 3}, {iconText_4.Get(), 4}, {iconText_5.Get(), 5}};
    for (const auto& [text, count] : rows) {
        if (!text) continue;
        const int pay = RunPay(payTable, iconId, count);
        text->text = pay > 0 ? std::to_string(count) + "x  " + std::to_string(pay) : "";
    }
}

}  // namespace Sorvo
