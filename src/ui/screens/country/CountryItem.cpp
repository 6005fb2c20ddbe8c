/*
 * Fills one country entry and reports its press. InitInfo stores both the id and the callback, so
 * until it has run OnBtnClick finds no callback and does nothing.
 */
#include "ui/screens/country/CountryItem.h"

#include "config/CountryNameCfg.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/common/CountryLook.h"

void CountryItem::Start() {
    node().SetLocalScale({1.0f, 1.0f, 0.0f});
}

void CountryItem::InitInfo(const CountryNameCfg& cfg, std::function<void(int)> callback) {
    countryID = cfg.id;
    if (engine::Image* image = flagBall.Get()) {
        image->SetSprite(countrylook::FlagBallPicture(countryID));
        image->SetNativeSize();
    }
    if (engine::Text* text = countryName.Get()) {
        text->SetText(cfg.name);
    }
    clickCallback = std::move(callback);
}

void CountryItem::OnBtnClick() {
    if (clickCallback) {
        clickCallback(countryID);
    }
}

void CountryItem::ClickCountryItem(int id) {
    // With countryID 7, a call with 7 picks picture 1 and a call with 3 picks picture 0.
    if (auto* image = node().GetComponent<engine::Image>()) {
        image->SetSprite(boxSprList[id == countryID ? 1 : 0]);
    }
}
