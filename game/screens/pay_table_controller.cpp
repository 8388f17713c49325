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
    const int r = value % pages;
    return r < 0 ? r + pages : r;
}
}  // namespace

void PayTableController::Start() {
    WithInstance<SlotController>([this](SlotController& sc) {
        ShowPayTable(sc.payTable, sc.slotIcons, sc.useLineBetMultiplier);
    });
    SetActiveTab(currTabIndex);
}

void PayTableController::ShowPayTable(const std::vector<PayLine>& payTable,
                                      const std::vector<SlotIcon>& icons, bool perLineBet) {
    if (lineBetNote) lineBetNote->SetActive(perLineBet);
    if (!pageArea || !rowTemplate) return;
    const std::vector<PayTableRow> rows = PayTableRows(payTable);
    const eng::Vec2 area = pageArea->size();
    std::vector<eng::Ref<eng::GameObject>> pages;
    size_t perPage = 0, columns = 1;
    eng::Vec2 cell{};
    size_t placed = 0;
    for (const PayTableRow& data : rows) {
        if (data.isPattern() && !patternRowTemplate) {
            eng::LogWarning(
                "the pay-table window has no patternRowTemplate: a pattern of the pay "
                "table is not shown");
            continue;
        }
        if (perPage == 0 || placed % perPage == 0) {
            eng::GameObject& page = world().CreateObject("Rows" + std::to_string(pages.size() + 1),
                                                         &pageArea->gameObject().transform());
            page.AddComponent<eng::RectTransform>().SetStretch();
            pages.emplace_back(&page);
        }
        const eng::Prefab& t = data.isPattern() ? *patternRowTemplate : *rowTemplate;
        eng::GameObject& g = eng::Instantiate(t, &pages.back()->transform());
        auto* row = g.GetComponent<PayTableIcon>();
        auto* rect = g.GetComponent<eng::RectTransform>();
        if (!row || !rect) {
            // No half-built window: the pages made so far go with the row.
            eng::LogWarning(t.ref +
                            ": a pay-table row template needs a PayTableIcon and a "
                            "RectTransform");
            for (const eng::Ref<eng::GameObject>& page : pages)
                if (page) world().DestroyImmediate(page.Get());
            return;
        }
        if (perPage == 0) {
            // The grid follows the first row's size: as many columns and rows as fit the area.
            const eng::Vec2 size = rect->size();
            columns = std::max<size_t>(1, static_cast<size_t>(area.x / std::max(1.0f, size.x)));
            const size_t lines =
                std::max<size_t>(1, static_cast<size_t>(area.y / std::max(1.0f, size.y)));
            perPage = columns * lines;
            cell = {area.x / static_cast<float>(columns), area.y / static_cast<float>(lines)};
        }
        const size_t slot = placed++ % perPage;
        rect->SetAnchoredPosition(
            {-area.x * 0.5f + cell.x * (static_cast<float>(slot % columns) + 0.5f),
             area.y * 0.5f - cell.y * (static_cast<float>(slot / columns) + 0.5f)});
        row->Show(data, icons);
    }
    tabs.insert(tabs.begin(), pages.begin(), pages.end());
}

void PayTableController::SetActiveTab(int index) {
    if (tabs.empty()) return;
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

void PayTableController::GetChilds(eng::GameObject& g, std::vector<eng::GameObject*>& gList) {
    for (eng::Transform* child : g.transform().children()) {
        gList.push_back(&child->gameObject());
        GetChilds(child->gameObject(), gList);
    }
}

}  // namespace Sorvo
