#pragma once
// The game-information window: pages of a machine's pay table that the player pages through. On
// start it lays the machine's pay-table rows out on pages of its own, ahead of the pages the
// template holds (the rules), and says which page of how many is shown.
#include <memory>
#include <vector>

#include "game/windows/pop_ups_controller.h"

namespace eng {
class RectTransform;
class Text;
struct Prefab;
}  // namespace eng

namespace Sorvo {

class PayLine;
struct SlotIcon;

class PayTableController : public PopUpsController {
public:
    std::vector<eng::Ref<eng::GameObject>> tabs;  // the pages
    int currTabIndex = 0;
    // A row of runs and a pattern row (each with a PayTableIcon); both fill one cell of the grid,
    // sized as rowTemplate's rectangle.
    std::shared_ptr<eng::Prefab> rowTemplate;
    std::shared_ptr<eng::Prefab> patternRowTemplate;
    eng::Ref<eng::RectTransform> pageArea;  // the rows' pages fill it, as many rows as fit
    eng::Ref<eng::Text> pageText;           // "PAGE 2 / 3"
    eng::Ref<eng::GameObject> lineBetNote;  // shown when line wins are multiplied by the line bet

    template <class F>
    void Fields(F& f) {
        f("tabs", tabs);
        f("currTabIndex", currTabIndex);
        f("rowTemplate", rowTemplate);
        f("patternRowTemplate", patternRowTemplate);
        f("pageArea", pageArea);
        f("pageText", pageText);
        f("lineBetNote", lineBetNote);
    }

    void Start() override;

    // Lays out the rows of payTable on new pages put before the template's own; icons give the
    // symbols' pictures.
    void ShowPayTable(const std::vector<PayLine>& payTable, const std::vector<SlotIcon>& icons,
                      bool perLineBet);
    // Shows only the page at index (clamped); without pages, nothing.
    void SetActiveTab(int index);
    void NextTab_Click();
    void PrevTab_Click();
    void Cancel_Click();
    // Every descendant of g, depth first, each before its own children.
    static void GetChilds(eng::GameObject& g, std::vector<eng::GameObject*>& gList);
};

}  // namespace Sorvo
