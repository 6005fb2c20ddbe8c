/*
 * Reads one bend row: the id, then a text of two numbers that become the left and up sizes in that
 * order, so "(-3.5,1.2)" gives -3.5 and 1.2.
 */
#include "config/CurveRotateCfg.h"

#include "engine/Json.h"

void CurveRotateCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    // "(-3.5,1.2)"; the parentheses are optional.
    const std::string& text = CfgRead::String(data, "CurveRotates");
    rotateInfo = CfgRead::WithKey("CurveRotates", [&] {
        const auto sizes = CfgRead::Group(text, 2);
        return CurveRotateInfo{CfgRead::ParseFloat(sizes[0]), CfgRead::ParseFloat(sizes[1])};
    });
}
