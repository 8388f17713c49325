/*
 * Registers the level progress window, whose behaviour comes from PopUpsController.
 */
#include "game/screens/level_xp_controller.h"

#include "engine/content/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

SORVO_COMPONENT(Sorvo::LevelXPController)
