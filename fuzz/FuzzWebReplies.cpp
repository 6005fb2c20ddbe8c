// The web account server's replies: the common frame and the country ranking built from it.
#include "FuzzSupport.h"
#include "online/HttpCallBackArgs.h"
#include "online/RetValue.h"
#include "profile/UserManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);
    std::string error;
    (void)RetValue::Parse(text, &error);
    HttpCallBackArgs args;
    args.Value = std::string(text);
    args.Data.assign(data, data + size);
    (void)UserManager::BuildRankList(args, true);
    return 0;
}
