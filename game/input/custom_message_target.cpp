/*
 * Hands the class to the component registration macro; its behaviour sits inline in the header.
 */
#include "game/input/custom_message_target.h"

#include "engine/content/registry.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::CustomMessageTarget)

}  // namespace Sorvo
