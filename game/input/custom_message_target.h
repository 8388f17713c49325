/*
 * Each override passes its record unchanged to the matching delegate through one shared helper, so
 * the test for an unset callback lives in a single place. The two getters answer from the
 * component itself and involve no callback.
 */
#pragma once
// A general touch target: forwards each operation to a callback set in code (none set: nothing).
#include <functional>

#include "engine/core/object.h"
#include "game/input/i_custom_message_target.h"

namespace Sorvo {

class CustomMessageTarget : public eng::Component, public ICustomMessageTarget {
public:
    using Delegate = std::function<void(TouchPadEventArgs*)>;
    Delegate PointerDownDel;
    Delegate DragBeginDel;
    Delegate DragEnterDel;
    Delegate DragExitDel;
    Delegate DragDropDel;
    Delegate PointerUpDel;
    Delegate DragDel;
    eng::Ref<eng::GameObject> dataIcon;

    // Lists only the icon reference. The delegates are absent, so code has to assign them on each
    // instance.
    template <class F>
    void Fields(F& f) {
        f("dataIcon", dataIcon);
    }

    void PointerDown(TouchPadEventArgs* tpea) override { Call(PointerDownDel, tpea); }
    void DragBegin(TouchPadEventArgs* tpea) override { Call(DragBeginDel, tpea); }
    void DragEnter(TouchPadEventArgs* tpea) override { Call(DragEnterDel, tpea); }
    void DragExit(TouchPadEventArgs* tpea) override { Call(DragExitDel, tpea); }
    void DragDrop(TouchPadEventArgs* tpea) override { Call(DragDropDel, tpea); }
    void PointerUp(TouchPadEventArgs* tpea) override { Call(PointerUpDel, tpea); }
    void Drag(TouchPadEventArgs* tpea) override { Call(DragDel, tpea); }
    eng::GameObject* GetDataIcon() override { return dataIcon.Get(); }
    eng::GameObject* GetOwnerObject() override { return &gameObject(); }

private:
    // The record may be nullptr when code triggers the operation, and it is passed on as it is, so
    // a callback must check it before use. Calling an empty std::function would throw, hence the
    // test.
    static void Call(const Delegate& d, TouchPadEventArgs* tpea) {
        if (d) d(tpea);
    }
};

}  // namespace Sorvo
