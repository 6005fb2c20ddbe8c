/*
 * Hashes text with the engine's MD5, refusing an empty text beforehand.
 */
#include "online/EncryptUtil.h"

#include "engine/Md5.h"

std::optional<std::string> EncryptUtil::Md5(std::string_view value) {
    if (value.empty()) {
        return std::nullopt;
    }
    return engine::Md5Hex(value, true);
}
