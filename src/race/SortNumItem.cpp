/*
 * Reads the marker node's world z afresh on each call.
 */
#include "race/SortNumItem.h"

#include "platform/core/Node.h"

float SortNumItem::PosZ() const {
    return node().position().z;
}
