/*
 * Compares before setting, so an unchanged target gets no SetActive call; a missing text counts as
 * empty.
 */
#include "game/visuals/show_with_text.h"

#include "engine/content/registry.h"
#include "engine/ui/text.h"

SORVO_COMPONENT(ShowWithText)

void ShowWithText::Apply() {
    eng::GameObject* shown = target.Get();
    if (!shown) return;
    const bool has = text && !text->text.empty();
    if (shown->activeSelf() != has) shown->SetActive(has);
}
