/*
 * Reads the marker's world z from its node on each call.
 */
#include "race/SortNumItem.h"

#include "engine/core/Node.h"

float SortNumItem::PosZ() const {
    return node().position().z;
}
