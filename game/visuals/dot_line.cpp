/*
 * Registers the component, which carries no data or logic.
 */
#include "game/visuals/dot_line.h"

#include "engine/content/registry.h"

SORVO_COMPONENT(DotLine)
