/*
 * Places a speed pad sideways from its row: Y_Cell 3 is the middle, x 0.
 */
#include "track/SpeedCell.h"

#include "engine/core/Node.h"

void SpeedCell::Show(std::shared_ptr<const CurveObjCfg> objCfg) {
    // objCfg is empty after the move, so the lines below read cfg.
    cfg = std::move(objCfg);
    const float z = node().localPosition().z;
    node().SetLocalPosition({static_cast<float>(cfg->Y_Cell) - 3.0f, 0.0f, z});
}
