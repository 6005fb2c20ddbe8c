#pragma once
// The device's identity as the web account server sees it.

#include <string>

class DeviceUtil {
public:
    // The platform's persistent unique device id.
    static std::string DeviceIdentifier();
    static std::string DeviceModel();
};
