#pragma once
// Marks an object as a pay-line dot holder in content; it has no behaviour of its own.
#include "engine/core/object.h"

class DotLine : public eng::Component {
public:
    template <class F>
    void Fields(F&) {}
};
