/*
 * Fills the box from one country index and carries that index to the answer: InitInfo has to run
 * before yes is pressed, because yes hands the stored countryID to the hub. Both answers end by
 * destroying the box's node.
 */
#include "ui/screens/country/SelectedCountryBox.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"
#include "ui/common/UIWordItem.h"

void SelectedCountryBox::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
}

void SelectedCountryBox::InitInfo(int countryIdx) {
    countryID = countryIdx;
    if (engine::Image* image = flag.Get()) {
        image->SetSprite(countrylook::FlagBallPicture(countryID));
        image->SetNativeSize();
    }
    if (engine::Text* text = countryName.Get()) {
        text->SetText(countrylook::Name(countryID));
    }
    if (UIWordItem* title = titleWord.Get()) {
        title->SetValue(countrylook::Name(countryID));
    }
}

void SelectedCountryBox::OnYesBtn() {
    // Without a hub the answer is dropped and the box still closes.
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->SelectedCountry(countryID);
    }
    node().engine().Destroy(node());
}

void SelectedCountryBox::OnNoBtn() {
    node().engine().Destroy(node());
}
