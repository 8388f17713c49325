#pragma once

namespace Sorvo {

// The button a message box was closed with; None when code closed it.
enum class MessageAnswer : int { Yes = 0, Cancel = 1, No = 2, None = 3 };

}  // namespace Sorvo
