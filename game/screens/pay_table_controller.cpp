/*
 * Turns a machine's pay table into pages of rows and switches between them. Start takes the table
 * and icons from the SlotController, and ShowPayTable condenses them with PayTableRows, makes one
 * object per row, measures the first and spreads them over new pages. Those pages join tabs, the
 * list that paging works on, so the layout has to be finished before a page is chosen. The click
 * handlers move currTabIndex and leave the showing and hiding to SetActiveTab.
 */
#include "game/screens/pay_table_controller.h"

#include <algorithm>
#include <string>

#include "engine/content/content_loader.h"
#include "engine/content/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"
#include "game/core/pay_line.h"
#include "game/core/slot_controller.h"
#include "game/screens/pay_table_icon.h"
#include "game/screens/pay_table_rows.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::PayTableController)
SORVO_METHOD(Sorvo::PayTableController, NextTab_Click)
SORVO_METHOD(Sorvo::PayTableController, PrevTab_Click)
SORVO_METHOD(Sorvo::PayTableController, Cancel_Click)

namespace {
// Floor modulo, so that paging back from the first page reaches the last.
int Wrap(int value, int pages) {
    // The C++ remainder keeps the sign of the dividend: with 3 pages, -1 % 3 is -1, and adding 3
    // gives 2, the last index. pages must not be zero, which both callers check first.
    const int r = value % pages;
    return r < 0 ? r + pages : r;
}
}  // namespace

void PayTableController::Start() {
    WithInstance<SlotController>([this](SlotController& sc) {
        ShowPayTable(sc.payTable, sc.slotIcons, sc.useLineBetMultiplier);
        // On a ways machine each pay is for one way, per unit of the bet.
        if (sc.features.ways && lineBetNote)
            if (auto* note = lineBetNote->GetComponent<eng::Text>())
                note->text = sc.useLineBetMultiplier ? "Pays are per way and unit of bet"
                                                     : "Pays are per way";
    });
    // Runs after the rows' pages have joined tabs, so index 0 means the first page of rows when
    // there are any.
    SetActiveTab(currTabIndex);
}

void PayTableController::ShowPayTable(const std::vector<PayLine>& payTable,
                                      const std::vector<SlotIcon>& icons, bool perLineBet) {
    if (lineBetNote) lineBetNote->SetActive(perLineBet);
    if (!pageArea || !rowTemplate) return;
    std::vector<PayTableRow> rows = PayTableRows(payTable);
    if (!patternRowTemplate) {
        // Patterns are dropped before anything is instantiated, and the count taken here lets the
        // warning appear only when the table really had some.
        const size_t all = rows.size();
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const PayTableRow& r) { return r.isPattern(); }),
                   rows.end());
        if (rows.size() != all)
            eng::LogWarning(
                "the pay-table window has no patternRowTemplate: patterns of the pay table are "
                "not shown");
    }

    // Rows are first made directly under pageArea and listed here, so that one bad template can
    // undo them all while tabs is still untouched.
    std::vector<eng::GameObject*> made;
    for (const PayTableRow& data : rows) {
        const eng::Prefab& t = data.isPattern() ? *patternRowTemplate : *rowTemplate;
        eng::GameObject& g = eng::Instantiate(t, &pageArea->gameObject().transform());
        made.push_back(&g);
        auto* row = g.GetComponent<PayTableIcon>();
        if (!row || !g.GetComponent<eng::RectTransform>()) {
            // No half-built window.
            eng::LogWarning(t.ref +
                            ": a pay-table row template needs a PayTableIcon and a "
                            "RectTransform");
            for (eng::GameObject* m : made) world().DestroyImmediate(m);
            return;
        }
        row->Show(data, icons);
    }
    if (made.empty()) return;

    // The grid follows the first row's size: as many columns and lines as fit the area, with the
    // rows spread evenly over as few pages as hold them.
    const eng::Vec2 area = pageArea->size();
    // Example: a 600 x 400 area and 300 x 90 rows give 2 columns and 4 lines, 8 cells a page. Ten
    // rows then need 2 pages, and each takes 5 rows rather than 8 and 2. The cells stretch to 300
    // x 100 to fill the area. The lower bounds of 1 prevent a division by zero and keep at least
    // one cell when a row is larger than the area.
    const eng::Vec2 size = made[0]->GetComponent<eng::RectTransform>()->size();
    const size_t columns =
        std::max<size_t>(1, static_cast<size_t>(area.x / std::max(1.0f, size.x)));
    const size_t lines = std::max<size_t>(1, static_cast<size_t>(area.y / std::max(1.0f, size.y)));
    const size_t pageCount = (made.size() + columns * lines - 1) / (columns * lines);
    const size_t perPage = (made.size() + pageCount - 1) / pageCount;
    const eng::Vec2 cell{area.x / static_cast<float>(columns), area.y / static_cast<float>(lines)};
    // Fewer rows than fit: the lines they take stand in the middle, the same on every page.
    const size_t used = (perPage + columns - 1) / columns;
    // perPage never exceeds columns * lines, so used is at most lines and the unsigned subtraction
    // cannot wrap. In the example 5 rows use 3 of 4 lines: top is 200 - 50 = 150, and the lines
    // centre on 100, 0 and -100.
    const float top = area.y * 0.5f - cell.y * static_cast<float>(lines - used) * 0.5f;
    std::vector<eng::Ref<eng::GameObject>> pages;
    for (size_t i = 0; i < made.size(); ++i) {
        if (i % perPage == 0) {
            eng::GameObject& page = world().CreateObject("Rows" + std::to_string(pages.size() + 1),
                                                         &pageArea->gameObject().transform());
            page.AddComponent<eng::RectTransform>().SetStretch();
            pages.emplace_back(&page);
        }
        made[i]->transform().SetParent(&pages.back()->transform(), false);
        const size_t slot = i % perPage;
        made[i]->GetComponent<eng::RectTransform>()->SetAnchoredPosition(
            {-area.x * 0.5f + cell.x * (static_cast<float>(slot % columns) + 0.5f),
             top - cell.y * (static_cast<float>(slot / columns) + 0.5f)});
    }
    // Inserting at the front shifts the template's own pages back. Nothing here removes earlier
    // row pages, so a second call would add another set.
    tabs.insert(tabs.begin(), pages.begin(), pages.end());
}

void PayTableController::SetActiveTab(int index) {
    if (tabs.empty()) return;
    // Relies on the empty check above: without tabs the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    index = std::clamp(index, 0, static_cast<int>(tabs.size()) - 1);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SetActive(static_cast<int>(i) == index);
    if (pageText)
        pageText->text = "PAGE " + std::to_string(index + 1) + " / " + std::to_string(tabs.size());
}

void PayTableController::NextTab_Click() {
    if (tabs.empty()) return;  // no pages: nothing to page, and no division by zero
    currTabIndex = Wrap(currTabIndex + 1, static_cast<int>(tabs.size()));
    SetActiveTab(currTabIndex);
}

void PayTableController::PrevTab_Click() {
    if (tabs.empty()) return;
    currTabIndex = Wrap(currTabIndex - 1, static_cast<int>(tabs.size()));
    SetActiveTab(currTabIndex);
}

void PayTableController::Cancel_Click() {
    // The sound master's click (SoundPlayClick) plays here once it is in the scenes.
    CloseButton_click();
}

// Appends to gList without clearing it, and leaves g itself out.
void PayTableController::GetChilds(eng::GameObject& g, std::vector<eng::GameObject*>& gList) {
    for (eng::Transform* child : g.transform().children()) {
        gList.push_back(&child->gameObject());
        GetChilds(child->gameObject(), gList);
    }
}

}  // namespace Sorvo
