#pragma once
// One animation step: it starts something (usually a tween) and calls the continuation it is handed
// exactly once when it has finished, either before it returns or later from a completion callback.
#include <functional>

namespace Sorvo {

using TweenStep = std::function<void(std::function<void()>)>;

}  // namespace Sorvo
