/*
 * Fills one pay-table row's pictures and texts from a PayTableRow. Show serves both kinds of row
 * with the same steps: a row of runs has an empty pattern, which turns the cells off, and a
 * pattern row has symbol -1, which turns the main icon off. Widgets the template lacks are
 * skipped.
 */
#include "game/screens/pay_table_icon.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/slot_icon.h"
#include "game/screens/pay_table_rows.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::PayTableIcon)

namespace {

// Negative ids ("any", or a pattern row's own symbol) and ids past the end give null, which
// callers take as "hide the picture".
std::shared_ptr<eng::Sprite> SpriteOf(const std::vector<SlotIcon>& icons, int symbol) {
    if (symbol < 0 || symbol >= static_cast<int>(icons.size())) return nullptr;
    return icons[static_cast<size_t>(symbol)].iconSprite;
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void PayTableIcon::Init(std::shared_ptr<eng::Sprite> iconSprite, int id, int, int, int) {
    if (iconImage) iconImage->sprite = std::move(iconSprite);
    iconId = id;
}

void PayTableIcon::Show(const PayTableRow& row, const std::vector<SlotIcon>& icons) {
    Init(SpriteOf(icons, row.symbol), row.symbol, 0, 0, 0);
    // Without a sprite an image draws a plain box: better none.
    if (iconImage) iconImage->gameObject().SetActive(iconImage->sprite != nullptr);
    const eng::Ref<eng::Text>* byCount[] = {&iconText_3, &iconText_4, &iconText_5};
    // Cleared first, since the loop below writes only the counts that the row has.
    for (const eng::Ref<eng::Text>* text : byCount) SetText(*text, "");
    // The range check keeps the index within the three texts: a run of 4 paying 250 writes "x4
    // 250" to byCount[1], iconText_4.
    for (const RunWin& run : row.runs)
        if (run.count >= 3 && run.count <= 5 && run.pay > 0)
            SetText(*byCount[run.count - 3],
                    "x" + std::to_string(run.count) + " " + std::to_string(run.pay));

    for (size_t i = 0; i < cellImages.size(); ++i) {
        // Tells an "any" cell from one past the pattern's end, as both have a negative symbol: a
        // 3-cell pattern on 5 images leaves the last two without picture or mark.
        const bool used = i < row.pattern.size();
        const int symbol = used ? row.pattern[i] : -1;
        if (eng::Image* image = cellImages[i].Get()) {
            image->sprite = SpriteOf(icons, symbol);
            image->gameObject().SetActive(image->sprite != nullptr);
        }
        if (i < cellAnys.size() && cellAnys[i]) cellAnys[i]->SetActive(used && symbol < 0);
    }

    const std::string freeSpins = FreeSpinsText(row);
    SetText(paysText, PaysText(row));
    SetText(freeSpinsText, freeSpins);
    // The template places the pays above the free spins; alone, they sit on the row's middle.
    if (freeSpins.empty() && paysText)
        if (auto* rect = paysText->gameObject().GetComponent<eng::RectTransform>())
            rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
    if (freeSpinsText) freeSpinsText->gameObject().SetActive(!freeSpins.empty());
}

}  // namespace Sorvo
