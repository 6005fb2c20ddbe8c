#pragma once
// Gift packs. Packs 1001-2000 are one-time offers (the offer panel,
// PlayGiftPanel, recorded as owned once bought); packs above 2000 are listed in the gift box and
// stay buyable. The reward panel (GetItemPanel) shows what the player has just received and closes
// itself after 2 s.

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace gift {
inline constexpr int kFirstOffer = 1001;
inline constexpr int kSecondOffer = 1002;
// Grants the contents of pack id through the profile (an unknown id grants nothing).
void GrantPack(int id);
// The offer the offer panel shows: the first of 1001 and 1002 the player does not own, 0 when both
// are owned (the offer's button then hides).
int OfferPackId();

// The panels' shared setters: each does nothing on a null target.
void SetText(engine::Text* text, const std::string& s);
// The picture at its native size.
void SetPicture(engine::Image* image, const std::string& path);
// Interface word id in the language in use.
std::string Word(int id);
} // namespace gift
