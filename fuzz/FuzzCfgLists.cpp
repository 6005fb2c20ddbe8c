// The value readers of the tables: integers, decimals and the "%"/","-separated lists.
#include "FuzzSupport.h"
#include "config/CfgRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // Only CfgError counts as a proper refusal; any other exception escapes and ends the run as a
    // finding. Each reader gets its own attempt, so a throw from one doesn't keep the others from
    // seeing the text.
    const auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const CfgError&) {
        }
    };
    attempt([&] { (void)CfgRead::ParseInt(text); });
    attempt([&] { (void)CfgRead::ParseFloat(text); });
    attempt([&] { (void)CfgRead::IntList(text); });
    attempt([&] { (void)CfgRead::GroupList(text, 2); });
    attempt([&] { (void)CfgRead::GroupList(text, 3); });
    attempt([&] { (void)CfgRead::Group(text, 2); });
    (void)CfgRead::Split(text, '%');
    return 0;
}
