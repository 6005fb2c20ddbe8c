#pragma once
// The shop's items: ball skins (ids 101 and above) and road skins (ids 1-99); id 100 is in neither.
// Each item is unlocked one way, by its itemType: gold (1), watched rewarded adverts (2) or shares
// (3); its state follows from the profile alone (owned, in use, watched-advert count).

#include <string>

namespace engine {
class Node;
} // namespace engine

namespace mall {
// The pictures of an item: ball skins "UI/Mall/MallItem/item_motor_<id>", road skins
// "UI/Mall/MallItem/<id>"; none for id 100.
std::string ItemPicture(int id);
// Rewarded adverts watched towards item id (kept across restarts in the profile).
int WatchedCount(int id);
bool IsOwned(int id);

// A gold price in the language's number form ("1,500"); a text that is not a whole number as it stands.
std::string GoldPrice(const std::string& price);

// Shows or hides node (null: nothing), touching it only when that changes.
void Show(engine::Node* node, bool on);
// "<done>/<cost>" on the child text "Cnt" of an unlock-way mark.
void SetCount(engine::Node* mark, int done, int cost);
} // namespace mall
