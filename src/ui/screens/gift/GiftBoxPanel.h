#pragma once
// The gift box: the packs above 2000, listed from the table; they stay buyable.

#include "platform/Handle.h"
#include "platform/core/Component.h"
#include "platform/core/Templates.h"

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
