#pragma once
// Prints every spin of the scene's machine as it is evaluated, and a summary at the end, so that
// two runs with the same seed and the same input can be compared line by line.
#include "engine/core/object.h"

namespace eng {
class World;
}
namespace Sorvo {
class SlotController;
}

namespace app {

class SpinReport {
public:
    explicit SpinReport(eng::World& world);
    ~SpinReport();
    SpinReport(const SpinReport&) = delete;
    SpinReport& operator=(const SpinReport&) = delete;

    void PrintSummary() const;

private:
    eng::Ref<Sorvo::SlotController> controller_;
    int listener_ = 0;
    long long spins_ = 0;
    long long coins_ = 0;
};

}  // namespace app
