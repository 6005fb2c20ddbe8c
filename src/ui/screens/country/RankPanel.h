#pragma once
// RankPanel — the country ranking: the player's country in the header (its place, or word 207
// when it is not ranked, and its vote total), then one row per ranking entry for as many rows as
// the panel has. Each time it is enabled it asks for a fresh ranking and draws the current one; it
// draws again on every ranking refresh while enabled.

#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class RankItem;

class RankPanel : public engine::Component {
public:
    static constexpr int kNotRankedWordId = 207;

    std::vector<engine::Handle<RankItem>> itemList;
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Text> namtText;
    engine::Handle<engine::Image> flag;
    engine::Handle<engine::Text> scoreText;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnExitBtn();
    void RefreshItemInfo();

private:
    engine::Connection refresh_;
    engine::Connection votes_;
};
