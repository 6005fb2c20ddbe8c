/*
 * Walks from a node up to its root collecting names, then joins such a list, so the text reads
 * node first and root last.
 */
#include "framework/DebugTool.h"

#include "engine/core/Node.h"

void DebugTool::GetParentName(std::vector<std::string>& names, const engine::Node* node) {
    for (; node != nullptr; node = node->parent()) {
        names.push_back(node->name());
    }
}

std::string DebugTool::GetParentNamesStr(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            joined += '/';
        }
        joined += names[i];
    }
    return joined;
}
