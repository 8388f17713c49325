#pragma once
// What a player who plays on does with the message boxes that ask something (the level-up
// congratulation among them): presses their yes button. Headless runs and long tests use it so
// that rewards behind a confirmation are credited as in play.
namespace eng {
class World;
}

namespace Sorvo {

// Presses yes on every open box that shows a yes button and has no answer yet. Returns how many
// boxes with a yes button are still there (closing ones included): step frames and call again
// until none is left.
int PressYesOnOpenMessages(eng::World& world);

}  // namespace Sorvo
