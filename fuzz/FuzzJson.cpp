// The JSON reader every file and reply goes through: any bytes give a document or nothing.
#include "FuzzSupport.h"
#include "engine/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto document = engine::ParseJson(fuzz::Text(data, size), &error);
    if (document) {
        (void)document->dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }
    return 0;
}
