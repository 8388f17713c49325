#pragma once
// The one way a component reaches another subsystem's single controller: through its static
// `Instance`, skipped when that instance is missing or destroyed. Include the controller's header
// in the .cpp that calls it; headers keep to forward declarations.
#include <type_traits>
#include <utility>

namespace Sorvo {

// Calls call(instance) when T::Instance is live; does nothing otherwise.
template <class T, class F>
void WithInstance(F&& call) {
    if (T* instance = T::Instance.Get()) std::forward<F>(call)(*instance);
}

// The value of call(instance) when T::Instance is live, else fallback.
template <class T, class F, class R>
R WithInstance(F&& call, R fallback) {
    if (T* instance = T::Instance.Get()) return std::forward<F>(call)(*instance);
    return fallback;
}

}  // namespace Sorvo
