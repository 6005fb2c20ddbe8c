#pragma once
// A segment's bend: a row of "路段弯曲配置表", one per road segment id.

#include "config/BaseCfg.h"

// The two sizes handed to the world-bending controller; 0 and 0 is a straight, flat road.
struct CurveRotateInfo {
    float curveLeftSize = 0.0f;
    float curveUpSize = 0.0f;
    bool operator==(const CurveRotateInfo&) const = default;
};

class CurveRotateCfg : public BaseCfg {
public:
    CurveRotateInfo rotateInfo;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};
