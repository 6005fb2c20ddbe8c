/*
 * Reads the device's id and model from the engine's global device object.
 */
#include "online/DeviceUtil.h"

#include "engine/Device.h"

std::string DeviceUtil::DeviceIdentifier() {
    return engine::Device::Global().UniqueDeviceId();
}

std::string DeviceUtil::DeviceModel() {
    return engine::Device::Global().Model();
}
