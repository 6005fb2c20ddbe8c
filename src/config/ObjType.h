#pragma once
// What stands on the road. 1–21 are blocks and letter shapes, 22 the swinging figure, 101–106 ramps,
// 201 the speed pad. The enumerator names are the names the segment tables use and the names of the
// object templates.

#include <cstdint>
#include <optional>
#include <string_view>

enum class ObjType : int32_t {
    Cube1_Cell = 1,
    Cube2_Cell = 2,
    Cube3_1Cell = 3,
    Cube3_2Left = 4,
    Cube3_2Right = 5,
    Cube4_1Left = 6,
    Cube4_1Right = 7,
    Cube4_2Left = 8,
    Cube4_2Right = 9,
    Cube4_3Cell = 10,
    Cube5_1Left = 11,
    Cube5_1Right = 12,
    Cube5_2Left = 13,
    Cube5_2Right = 14,
    Cube7_Lock = 15,
    Cube11_Lock = 16,
    F_Cell = 17,
    H_Cell = 18,
    K_Cell = 19,
    M_Lock = 20,
    W_Lock = 21,
    Man_Cell = 22,
    Ramp1 = 101,
    Ramp2 = 102,
    Ramp3 = 103,
    Ramp4 = 104,
    Ramp5 = 105,
    Ramp6 = 106,
    Speed_Cell = 201,
};

// The enumerator's name; "" for a value that names no kind.
std::string_view ObjTypeName(ObjType type);
// A kind by its name (case-sensitive) or by its decimal value; nothing for anything else.
std::optional<ObjType> ParseObjType(std::string_view text);
// The lane the kind always stands in, whatever its row says; nothing for kinds placed by their row.
std::optional<int> ObjTypeFixedLane(ObjType type);
// Blocks, letter shapes and the figure (1–22): the kinds that stop racers and can carry gold.
inline bool IsCubeObjType(ObjType type) {
    return static_cast<int>(type) >= 1 && static_cast<int>(type) <= 100;
}
