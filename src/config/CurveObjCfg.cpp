/*
 * Reads one segment object and logs what is wrong with its row. Parse turns an exception from
 * ParseFields into a log line, and the fields after the bad one keep their earlier values. The
 * lane and mover checks only log, so reading goes on after them.
 */
#include "config/CurveObjCfg.h"

#include <exception>
#include <fmt/format.h>

#include "engine/Json.h"
#include "engine/Log.h"

namespace {

bool InLanes(int lane, int first, int last) {
    return lane >= first && lane <= last;
}

void LogLaneOutside1To5(const std::string& path, int id) {
    engine::Log::Error(fmt::format("{}中配置项：{}---出错，格子位Y_Cell配置范围不在1到5区间！", path, id));
}

} // namespace

void CurveObjCfg::Parse(const std::string& path, const nlohmann::ordered_json& data) {
    try {
        ParseFields(path, data);
    } catch (const std::exception& e) {
        // When "ID" itself cannot be read, the id logged is the one held before.
        engine::Log::Error(fmt::format("{}中配置项{}出错:{}", path, id, e.what()));
    }
}

void CurveObjCfg::ParseFields(const std::string& path, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    const std::string& kind = CfgRead::String(data, "ObjType");
    const auto parsedKind = ParseObjType(kind);
    if (!parsedKind) {
        throw CfgError(fmt::format("\"ObjType\": \"{}\" names no object kind", kind));
    }
    objType = *parsedKind;
    X_Distance = CfgRead::Float(data, "X_Distance");
    Y_Cell = CfgRead::Int(data, "Y_Cell");

    // The fixed lane replaces the one just read, yet the row must still hold an integer "Y_Cell",
    // or parsing has already stopped.
    if (const auto lane = ObjTypeFixedLane(objType)) {
        Y_Cell = *lane;
    } else if (IsCubeObjType(objType)) {
        // A lane outside the range is logged but kept as read, not clamped.
        if (!InLanes(Y_Cell, 1, 5)) {
            LogLaneOutside1To5(path, id);
        }
        if (objType == ObjType::Man_Cell && Y_Cell != 1 && Y_Cell != 3 && Y_Cell != 5) {
            engine::Log::Error(
                fmt::format("{}中人偶配置项：{}---出错，格子位Y_Cell配置范围不是1，3，5！", path, id));
        }
    }
    if (objType == ObjType::Speed_Cell && !InLanes(Y_Cell, 1, 5)) {
        LogLaneOutside1To5(path, id);
    }
    if ((objType == ObjType::F_Cell || objType == ObjType::H_Cell || objType == ObjType::K_Cell) &&
        !InLanes(Y_Cell, 2, 4)) {
        engine::Log::Error(
            fmt::format("{}中配置项：{}---出错，格子位Y_Cell配置范围不在2到4区间！", path, id));
    }

    // Only 1 turns movement on; any other integer, such as 2, reads as false.
    IsMove = CfgRead::Int(data, "IsMove") == 1;
    WaitMoveTime = CfgRead::Float(data, "WaitMoveTime");
    MoveSpeed = CfgRead::Float(data, "MoveSpeed");

    // These checks are independent: a mover with Y_Cell 3 and speed 0 logs both the lane and the
    // speed.
    if (IsMove) {
        if (objType == ObjType::Man_Cell) {
            engine::Log::Error(fmt::format("{}中配置项：{}---出错，人偶不需要移动！", path, id));
        }
        if (Y_Cell != 1 && Y_Cell != 5) {
            engine::Log::Error(fmt::format("{}中配置项：{}---出错，格子位应该是1或5！", path, id));
        }
        // The bound is 0.1, so 0.05 and negative speeds are logged as well as 0.
        if (MoveSpeed < 0.1f) {
            engine::Log::Error(fmt::format("{}中配置项：{}---出错，移动Cube的速度不应为0！", path, id));
        }
    }
}
