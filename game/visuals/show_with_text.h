#pragma once
// Shows an object only while a text has something to say: a caption's ribbon stays hidden when the
// caption is empty.
#include "engine/core/object.h"

namespace eng {
class Text;
}

class ShowWithText : public eng::Component {
public:
    eng::Ref<eng::Text> text;
    eng::Ref<eng::GameObject> target;

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("target", target);
    }

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};
