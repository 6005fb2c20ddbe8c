/*
 * Puts a coin in its row's lane: Y_Cell 1 gives x −2.
 */
#include "track/GoldItem.h"

#include "engine/core/Node.h"

void GoldItem::Show(const CurveObjCfg& cubeCfg) {
    const float z = node().localPosition().z;
    node().SetLocalPosition({static_cast<float>(cubeCfg.Y_Cell) - 3.0f, 0.0f, z});
}
