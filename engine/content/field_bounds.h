#pragma once
// Bounds a component may put on a number field where it declares it: f("pay", pay, AtLeast{1}).
// The content reader rejects a value outside them, naming the file, the object and the field.
#include <cstdint>

namespace eng {

struct AtLeast {
    int64_t min;
};

}  // namespace eng
