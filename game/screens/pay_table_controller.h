#pragma once
// The game-information window: pages of a machine's pay table that the player pages through.
#include <vector>

#include "game/windows/pop_ups_controller.h"

namespace Sorvo {

class PayTableController : public PopUpsController {
public:
    std::vector<eng::Ref<eng::GameObject>> tabs;  // the pages
    int currTabIndex = 0;

    template <class F>
    void Fields(F& f) {
        f("tabs", tabs);
        f("currTabIndex", currTabIndex);
    }

    void Start() override;

    // Shows only the page at index (clamped); without pages, nothing.
    void SetActiveTab(int index);
    void NextTab_Click();
    void PrevTab_Click();
    void Cancel_Click();
    // Every descendant of g, depth first, each before its own children.
    static void GetChilds(eng::GameObject& g, std::vector<eng::GameObject*>& gList);
};

}  // namespace Sorvo
