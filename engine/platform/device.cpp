/*
 * Keeps one process-wide device type, chosen at compile time from the target platform and replaced
 * for later readers whenever the setter is called.
 */
#include "engine/platform/device.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng {

namespace {
constexpr DeviceType BuiltFor() {
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return DeviceType::Handheld;
#else
    return DeviceType::Desktop;
#endif
}
DeviceType g_device = BuiltFor();
}  // namespace

DeviceType CurrentDeviceType() {
    return g_device;
}

void SetDeviceType(DeviceType type) {
    g_device = type;
}

}  // namespace eng
