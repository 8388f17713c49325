#pragma once
// The kind of device the game runs on, as the platform reports it. The build detects it; a port
// that knows better (a browser on a phone) and tests set it.
namespace eng {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

DeviceType CurrentDeviceType();
void SetDeviceType(DeviceType type);

}  // namespace eng
