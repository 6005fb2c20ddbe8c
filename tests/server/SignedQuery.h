#pragma once
// A game-server query signed as the game's client signs it, written by hand so that tests can send
// what the client never would (bytes that are not UTF-8, values that are not finite).

#include <map>
#include <string>

#include "engine/Md5.h"

namespace testsupport {

inline std::string PercentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// path + "?" + the fields, sorted, and "sign" = MD5 of the prefix and every key and value.
inline std::string SignedQuery(const std::string& path, const std::string& prefix,
                               const std::map<std::string, std::string>& fields) {
    std::string signedText = prefix;
    std::string query;
    for (const auto& [key, value] : fields) {
        signedText += key + value;
        query += (query.empty() ? "" : "&") + key + "=" + PercentEncoded(value);
    }
    return path + "?" + query + "&sign=" + engine::Md5Hex(signedText);
}

inline std::map<std::string, std::string> PutFields(const std::string& uid, const std::string& key,
                                                    const std::string& intValue,
                                                    const std::string& floatValue = "0",
                                                    const std::string& strValue = "") {
    return {{"floatValue", floatValue}, {"gameid", "1"}, {"intValue", intValue}, {"strKey", key},
            {"strValue", strValue},     {"uid", uid}};
}

} // namespace testsupport
