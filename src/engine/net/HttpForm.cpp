// The form encoding, the same whichever transport sends the request.
#include "engine/net/HttpClient.h"

namespace engine {

std::string HttpClient::FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The byte is unsigned so that values from 0x80 up still shift to an index of 8 to 15 in kHex.
    // In UTF-8, "é" is the bytes C3 A9 and leaves as "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string HttpClient::FormBody(const HttpFormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each field writes at least its '=', so body is empty only before the first one: {"", ""}
        // then {"a", "b c"} gives "=&a=b+c".
        if (!body.empty()) {
            body += '&';
        }
        body += FormEncode(name);
        body += '=';
        body += FormEncode(value);
    }
    return body;
}

} // namespace engine
