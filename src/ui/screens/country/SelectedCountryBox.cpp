#include "ui/screens/country/SelectedCountryBox.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"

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
}

void SelectedCountryBox::OnYesBtn() {
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->SelectedCountry(countryID);
    }
    node().engine().Destroy(node());
}

void SelectedCountryBox::OnNoBtn() {
    node().engine().Destroy(node());
}
