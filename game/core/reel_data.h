#pragma once
// One reel as the outcome generator sees it: the reel's own strip (not a copy) and its length.
#include <vector>

namespace Sorvo {

struct ReelData {
    const std::vector<int>* symbOrder = nullptr;

    ReelData() = default;
    explicit ReelData(const std::vector<int>* order) : symbOrder(order) {}

    int Length() const { return symbOrder ? static_cast<int>(symbOrder->size()) : 0; }
};

}  // namespace Sorvo
