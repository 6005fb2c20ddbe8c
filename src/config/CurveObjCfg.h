#pragma once
// One object on a road segment: a row of "CurveObjCfg/路段物体配置表{N}", one file per segment.
//
// Unlike every other table, a bad row here does not end its table: the row's own error is logged
// with the table path and row id, and the row keeps what was read before the error.

#include "config/BaseCfg.h"
#include "config/ObjType.h"

class CurveObjCfg : public BaseCfg {
public:
    ObjType objType{};
    // From the start of the segment to the object.
    float X_Distance = 0.0f;
    // Lane 1 to 5; kinds with a fixed place get their lane written here while parsing.
    int Y_Cell = 0;
    // Only a moving Cube1_Cell acts on it.
    bool IsMove = false;
    float WaitMoveTime = 0.0f;
    // A mover's speed (a sweep takes 5 / MoveSpeed s); a figure's seconds per half swing.
    float MoveSpeed = 0.0f;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;

private:
    void ParseFields(const std::string& path, const nlohmann::ordered_json& data);
};

// The rows of one segment, by row id.
using CurveObjTable = CfgTable<CurveObjCfg>;
