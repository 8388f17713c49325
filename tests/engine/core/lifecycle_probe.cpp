/*
 * Holds the one event log that every probe writes to, a static created on first use, and picks out
 * one frame's texts in order.
 */
#include "tests/engine/core/lifecycle_probe.h"

#include "engine/content/registry.h"

namespace eng::test {

SORVO_COMPONENT(eng::test::LifecycleProbe)

std::vector<ProbeEvent>& ProbeLog::Events() {
    static std::vector<ProbeEvent> events;
    return events;
}

std::vector<std::string> ProbeLog::At(uint64_t frame) {
    std::vector<std::string> out;
    for (const ProbeEvent& e : Events())
        if (e.frame == frame) out.push_back(e.text);
    return out;
}

}  // namespace eng::test
