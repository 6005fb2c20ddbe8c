#pragma once

#include <optional>
#include <string>
#include <string_view>

class EncryptUtil {
public:
    // Upper-case hex MD5 of the text's UTF-8 bytes; nothing for an empty text.
    static std::optional<std::string> Md5(std::string_view value);
};
