#pragma once
// One row of a pay-table page: a symbol's picture with what its runs from the left reel pay and the
// free spins they give, or, for any other pattern, a picture per cell (or its "any" mark) with its
// win. The pay-table window makes the rows from the machine's pay table.
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
struct Sprite;
}  // namespace eng

namespace Sorvo {

struct PayTableRow;
struct SlotIcon;

class PayTableIcon : public eng::Component {
public:
    eng::Ref<eng::Image> iconImage;
    eng::Ref<eng::Text> iconText_3;  // optional: the pay of a run of 3, 4 and 5 alone
    eng::Ref<eng::Text> iconText_4;
    eng::Ref<eng::Text> iconText_5;
    int iconId = 0;
    eng::Ref<eng::Text> paysText;                     // every run's pay on one line, or a pattern's
    eng::Ref<eng::Text> freeSpinsText;                // the free spins, below it
    std::vector<eng::Ref<eng::Image>> cellImages;     // a pattern row: one per reel
    std::vector<eng::Ref<eng::GameObject>> cellAnys;  // in each cell's place: shown for "any"

    template <class F>
    void Fields(F& f) {
        f("iconImage", iconImage);
        f("iconText_3", iconText_3);
        f("iconText_4", iconText_4);
        f("iconText_5", iconText_5);
        f("iconId", iconId);
        f("paysText", paysText);
        f("freeSpinsText", freeSpinsText);
        f("cellImages", cellImages);
        f("cellAnys", cellAnys);
    }

    // Shows the sprite and keeps the id; the pay texts are left as they are.
    void Init(std::shared_ptr<eng::Sprite> iconSprite, int iconId, int iconCost_3, int iconCost_4,
              int iconCost_5);
    // Fills the row; a symbol without a sprite in icons shows no picture.
    void Show(const PayTableRow& row, const std::vector<SlotIcon>& icons);
};

}  // namespace Sorvo
