/*
 * Translates between object kinds and their names, and gives the lane of kinds that have a set
 * one. ObjTypeName and ParseObjType search the same table, kNames, in opposite directions. A kind
 * left out of it can be parsed neither by name nor by number, since ParseObjType accepts a number
 * only if ObjTypeName finds it.
 */
#include "config/ObjType.h"

#include <array>
#include <utility>

#include "config/CfgRead.h"

namespace {

// The size must match the list: a surplus entry does not compile, and a shortfall leaves a blank
// pair that a search can hit.
constexpr std::array<std::pair<ObjType, std::string_view>, 29> kNames = {{
    {ObjType::Cube1_Cell, "Cube1_Cell"},
    {ObjType::Cube2_Cell, "Cube2_Cell"},
    {ObjType::Cube3_1Cell, "Cube3_1Cell"},
    {ObjType::Cube3_2Left, "Cube3_2Left"},
    {ObjType::Cube3_2Right, "Cube3_2Right"},
    {ObjType::Cube4_1Left, "Cube4_1Left"},
    {ObjType::Cube4_1Right, "Cube4_1Right"},
    {ObjType::Cube4_2Left, "Cube4_2Left"},
    {ObjType::Cube4_2Right, "Cube4_2Right"},
    {ObjType::Cube4_3Cell, "Cube4_3Cell"},
    {ObjType::Cube5_1Left, "Cube5_1Left"},
    {ObjType::Cube5_1Right, "Cube5_1Right"},
    {ObjType::Cube5_2Left, "Cube5_2Left"},
    {ObjType::Cube5_2Right, "Cube5_2Right"},
    {ObjType::Cube7_Lock, "Cube7_Lock"},
    {ObjType::Cube11_Lock, "Cube11_Lock"},
    {ObjType::F_Cell, "F_Cell"},
    {ObjType::H_Cell, "H_Cell"},
    {ObjType::K_Cell, "K_Cell"},
    {ObjType::M_Lock, "M_Lock"},
    {ObjType::W_Lock, "W_Lock"},
    {ObjType::Man_Cell, "Man_Cell"},
    {ObjType::Ramp1, "Ramp1"},
    {ObjType::Ramp2, "Ramp2"},
    {ObjType::Ramp3, "Ramp3"},
    {ObjType::Ramp4, "Ramp4"},
    {ObjType::Ramp5, "Ramp5"},
    {ObjType::Ramp6, "Ramp6"},
    {ObjType::Speed_Cell, "Speed_Cell"},
}};

} // namespace

std::string_view ObjTypeName(ObjType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return name;
        }
    }
    return {};
}

std::optional<ObjType> ParseObjType(std::string_view text) {
    for (const auto& [value, name] : kNames) {
        if (name == text) {
            return value;
        }
    }
    try {
        // "22" becomes Man_Cell. "50" also casts, since the enum has a fixed underlying type, but
        // has no name and is refused.
        const auto type = static_cast<ObjType>(CfgRead::ParseInt(text));
        if (!ObjTypeName(type).empty()) {
            return type;
        }
    } catch (const CfgError&) {
    }
    // Reached by unknown words, whose CfgError is swallowed above, and by unlisted numbers; the
    // caller words the error.
    return std::nullopt;
}

std::optional<int> ObjTypeFixedLane(ObjType type) {
    // CurveObjCfg writes this lane over the row's own and then skips the 1 to 5 check for cubes,
    // so the values here must be valid lanes.
    switch (type) {
    case ObjType::Cube3_2Left:
    case ObjType::Cube4_1Left:
    case ObjType::Cube4_2Left:
    case ObjType::Cube5_1Left:
    case ObjType::Cube5_2Left:
    case ObjType::Cube7_Lock:
        return 1;
    case ObjType::Cube3_2Right:
    case ObjType::Cube4_1Right:
    case ObjType::Cube4_2Right:
    case ObjType::Cube5_1Right:
    case ObjType::Cube5_2Right:
    case ObjType::Cube11_Lock:
        return 5;
    case ObjType::M_Lock:
    case ObjType::W_Lock:
        return 3;
    // Ramps, Speed_Cell, Man_Cell and the remaining blocks and letters keep their row's lane.
    default:
        return std::nullopt;
    }
}
