// Every row parser on one row object (the input is JSON): each either fills its row or throws the
// table's error; a segment object row logs instead.
#include "FuzzSupport.h"
#include "config/AllCurveCfg.h"
#include "config/CountryNameCfg.h"
#include "config/CurveObjCfg.h"
#include "config/CurveRotateCfg.h"
#include "config/GiftItemCfg.h"
#include "config/LevelCfg.h"
#include "config/LevelNameCfg.h"
#include "config/MallItemCfg.h"
#include "config/UIWordCfg.h"
#include "engine/Json.h"

namespace {

template <class Row> void ParseAs(const engine::Json& data) {
    Row row;
    try {
        row.Parse("Cfg/fuzz", data);
    } catch (const CfgError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto document = engine::ParseJson(fuzz::Text(data, size));
    if (!document) {
        return 0;
    }
    // One row, or the rows of a table.
    const engine::Json rows = document->is_array() ? *document : engine::Json::array({*document});
    for (const engine::Json& row : rows) {
        if (!row.is_object()) {
            continue;
        }
        ParseAs<AllCurveCfg>(row);
        ParseAs<CurveObjCfg>(row);
        ParseAs<CurveRotateCfg>(row);
        ParseAs<LevelCfg>(row);
        ParseAs<UIWordCfg>(row);
        ParseAs<MallItemCfg>(row);
        ParseAs<LevelNameCfg>(row);
        ParseAs<CountryNameCfg>(row);
        ParseAs<GiftItemCfg>(row);
    }
    return 0;
}
