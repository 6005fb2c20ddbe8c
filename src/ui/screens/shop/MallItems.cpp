/*
 * Answers the shop cells' questions from UserManager's lists and makes the small changes to their
 * nodes; it keeps no state, and a missing UserManager reads as nothing watched and nothing owned.
 */
#include "ui/screens/shop/MallItems.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/kit/UiKit.h"

namespace mall {

std::string GoldPrice(const std::string& price) {
    // At most 15 digits pass, so std::stoll cannot overflow: its limit has 19 digits. "1500" is
    // grouped, while "", "-5" and "1.5" come back unchanged.
    if (price.empty() || price.size() > 15 ||
        !std::all_of(price.begin(), price.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return price;
    }
    return uikit::GroupThousands(std::stoll(price));
}

std::string ItemPicture(int id) {
    if (id > 100) {
        return "UI/Mall/MallItem/item_motor_" + std::to_string(id);
    }
    if (id < 100) {
        return "UI/Mall/MallItem/" + std::to_string(id);
    }
    return "";
}

int WatchedCount(int id) {
    const UserManager* hub = UserManager::Ins;
    // The list holds an id once per counted advert, so the duplicates are the count: {101, 3, 101}
    // gives 2 for id 101.
    return hub == nullptr ? 0
                          : static_cast<int>(std::count(hub->watchADItemCntList.begin(),
                                                        hub->watchADItemCntList.end(), id));
}

bool IsOwned(int id) {
    const UserManager* hub = UserManager::Ins;
    return hub != nullptr && std::find(hub->haveMallItemIDList.begin(), hub->haveMallItemIDList.end(), id) !=
                                 hub->haveMallItemIDList.end();
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr && node->activeSelf() != on) {
        node->SetActive(on);
    }
}

void SetCount(engine::Node* mark, int done, int cost) {
    if (mark == nullptr) {
        return;
    }
    if (engine::Node* cnt = mark->Find("Cnt")) {
        if (auto* text = cnt->GetComponentInChildren<engine::Text>(true)) {
            text->SetText(std::to_string(done) + "/" + std::to_string(cost));
        }
    }
}

} // namespace mall
