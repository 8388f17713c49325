#pragma once
// What a game object implements to receive the touch pad's pointer and drag events. The event
// record is present for a user's touch and absent (nullptr) when code calls an operation.
#include <type_traits>

#include "engine/core/object.h"

namespace Sorvo {

class TouchPadEventArgs;

class ICustomMessageTarget {
public:
    virtual ~ICustomMessageTarget() = default;
    virtual void PointerDown(TouchPadEventArgs* tpea) = 0;
    virtual void DragBegin(TouchPadEventArgs* tpea) = 0;
    virtual void DragEnter(TouchPadEventArgs* tpea) = 0;
    virtual void DragExit(TouchPadEventArgs* tpea) = 0;
    virtual void DragDrop(TouchPadEventArgs* tpea) = 0;
    virtual void PointerUp(TouchPadEventArgs* tpea) = 0;
    virtual void Drag(TouchPadEventArgs* tpea) = 0;
    virtual eng::GameObject* GetDataIcon() = 0;
    virtual eng::GameObject* GetOwnerObject() = 0;
};

// The interface lookup: the first live component of g that implements I, or nullptr.
template <class I>
I* GetInterface(const eng::GameObject& g) {
    static_assert(std::is_abstract_v<I> && !std::is_base_of_v<eng::Component, I>,
                  "Specified type is not an interface!");
    return g.GetComponent<I>();
}
template <class I>
std::vector<I*> GetInterfaces(const eng::GameObject& g) {
    static_assert(std::is_abstract_v<I> && !std::is_base_of_v<eng::Component, I>,
                  "Specified type is not an interface!");
    return g.GetComponents<I>();
}

}  // namespace Sorvo
