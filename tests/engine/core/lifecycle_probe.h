#pragma once
// A test-only component that writes every lifecycle callback it receives, with the frame it came
// in, to one shared log. Content fixtures place it as "LifecycleProbe" with a "label".
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace eng::test {

struct ProbeEvent {
    uint64_t frame;
    std::string text;  // "label.Callback"
};

class ProbeLog {
public:
    static std::vector<ProbeEvent>& Events();
    static void Clear() { Events().clear(); }
    // The callbacks of one frame, in the order they ran.
    static std::vector<std::string> At(uint64_t frame);
};

class LifecycleProbe : public Component {
public:
    explicit LifecycleProbe(std::string label_ = "") : label(std::move(label_)) {}
    std::string label;

    template <class F>
    void Fields(F& f) {
        f("label", label);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        ProbeLog::Events().push_back({world().frameCount(), label + "." + what});
    }
};

}  // namespace eng::test
