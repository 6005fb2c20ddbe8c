#pragma once
// The gift box: the packs above 2000, listed from the table; they stay buyable.

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace engine {
class Node;
} // namespace engine

class GiftBoxPanel : public engine::Component {
public:
    engine::Handle<engine::Node> scrollviewContent;
    engine::Template giftItemTemplate;

    void Start() override;
    void OnExitBtn();
};
