/*
 * Holds what the gift screens share: crediting a pack's contents through the hub, choosing the
 * offer to show, and helpers that let callers pass a null text or picture.
 */
#include "ui/screens/gift/GiftPacks.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "ui/screens/shop/MallItems.h"

namespace {

// In seconds; the privilege times are passed in this unit, so 1800 below is half an hour.
constexpr int kHour = 3600;

} // namespace

namespace gift {

void GrantPack(int id) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    switch (id) {
    case 1001:
        hub->ChangeNoADStopTime(kHour);
        hub->ChangeTryPlayBallSkin(6);
        hub->ChangeRecoverLimitlessStopTime(kHour);
        break;
    case 1002:
        // What its offer shows: ten road-skin trials and three hours of each privilege.
        hub->ChangeTryPlayRoadSkin(10);
        hub->ChangeNoADStopTime(3 * kHour);
        hub->ChangeRecoverLimitlessStopTime(3 * kHour);
        break;
    case 2001:
        hub->ChangeShieldCnt(10);
        hub->ChangeRecoverCnt(5);
        break;
    case 2002:
        hub->ChangeShieldCnt(10);
        hub->ChangeNoADStopTime(1800);
        break;
    case 2003:
        hub->ChangeGold(4800);
        hub->ChangeTryPlayRoadSkin(10);
        break;
    // An unknown id credits nothing and reports nothing.
    default:
        break;
    }
}

int OfferPackId() {
    // The first offer comes back until it is owned, then the second; 0 means both are owned and
    // none is left to show.
    for (int id : {kFirstOffer, kSecondOffer}) {
        if (!mall::IsOwned(id)) {
            return id;
        }
    }
    return 0;
}

void SetText(engine::Text* text, const std::string& s) {
    if (text != nullptr) {
        text->SetText(s);
    }
}

void SetPicture(engine::Image* image, const std::string& path) {
    if (image != nullptr) {
        image->SetSprite(path);
        image->SetNativeSize();
    }
}

std::string Word(int id) {
    return CommonFunc::UIWord(id);
}

} // namespace gift
