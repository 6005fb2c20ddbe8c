// The game server's replies: getData (each value member), putData, vote/countryInfo and rankInfo.
#include "FuzzSupport.h"
#include "online/ServerReplies.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));
    // Accepts std::runtime_error and what derives from it as a refusal. A std::logic_error, such
    // as std::out_of_range, passes through and stops the fuzzer.
    const auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const std::runtime_error&) {
        }
    };
    // The same text is read once for each value member, since the member asked for is an argument
    // and not part of the input.
    attempt([&] { (void)ServerReplies::ReadData(text, ValueMember::Int); });
    attempt([&] { (void)ServerReplies::ReadData(text, ValueMember::Float); });
    attempt([&] { (void)ServerReplies::ReadData(text, ValueMember::String); });
    attempt([&] { (void)ServerReplies::ReadPutSucceeded(text); });
    attempt([&] { (void)ServerReplies::ReadCountryRankInfo(text); });
    attempt([&] { (void)ServerReplies::ReadRankReply(text); });
    return 0;
}
