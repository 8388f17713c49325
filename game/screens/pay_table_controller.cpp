#include "game/screens/pay_table_controller.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/scene_event.h"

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
    SetActiveTab(currTabIndex);
}

void PayTableController::SetActiveTab(int index) {
    if (tabs.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(tabs.size()) - 1);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SetActive(static_cast<int>(i) == index);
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
