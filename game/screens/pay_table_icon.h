#pragma once
// One symbol row of a pay-table page: the symbol's picture and what three, four and five of it
// pay. On start the row fills itself from the scene's machine, so a page is laid out once per
// machine and its figures always follow the machine file.
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
struct Sprite;
}  // namespace eng

namespace Sorvo {

class PayLine;

class PayTableIcon : public eng::Component {
public:
    eng::Ref<eng::Image> iconImage;
    eng::Ref<eng::Text> iconText_3;
    eng::Ref<eng::Text> iconText_4;
    eng::Ref<eng::Text> iconText_5;
    int iconId = 0;

    template <class F>
    void Fields(F& f) {
        f("iconImage", iconImage);
        f("iconText_3", iconText_3);
        f("iconText_4", iconText_4);
        f("iconText_5", iconText_5);
        f("iconId", iconId);
    }

    void Start() override;

    // Shows the sprite and keeps the id; the pay texts are left as they are.
    void Init(std::shared_ptr<eng::Sprite> iconSprite, int iconId, int iconCost_3, int iconCost_4,
              int iconCost_5);
    // Writes the pays of a run of 3, 4 and 5 of this symbol from the left, as the pay table has
    // them; a run the table does not pay shows empty.
    void ShowPays(const std::vector<PayLine>& payTable);
};

// The pay of exactly `count` of symbolId from the left with every later cell "any"; 0 when the
// table has no such entry.
int RunPay(const std::vector<PayLine>& payTable, int symbolId, int count);

}  // namespace Sorvo
