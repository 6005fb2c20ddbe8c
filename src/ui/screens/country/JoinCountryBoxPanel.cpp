/*
 * Shows the joined country, flies the stars in and then enters the race scene. InitInfo supplies
 * the name and flag, while Start launches the animation and the timer that calls EnterGame. The
 * isEnterGame flag makes later calls of EnterGame do nothing.
 */
#include "ui/screens/country/JoinCountryBoxPanel.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"
#include "ui/common/ScreenAnalytics.h"

void JoinCountryBoxPanel::InitInfo(int id) {
    if (engine::Text* text = countryName.Get()) {
        text->SetText(countrylook::Name(id));
    }
    if (engine::Image* image = flag.Get()) {
        image->SetSprite(countrylook::FlagBallPicture(id));
    }
}

void JoinCountryBoxPanel::Start() {
    ScreenAnalytics::Send("JoinCountrySuccess");
    node().SetLocalScale(glm::vec3(1.0f));
    StarAnimation();
    Invoke("EnterGame", kEnterGameDelay, [this] { EnterGame(); });
}

void JoinCountryBoxPanel::StarAnimation() {
    for (const auto& handle : starList) {
        engine::Node* star = handle.Get();
        if (star == nullptr) {
            continue;
        }
        // The resting place is read before the star is moved, as it is the tween's target: a star
        // at (-280, 120) starts from (0, 750) and flies back there.
        const glm::vec3 p = star->localPosition();
        star->SetLocalPosition({0.0f, kStarStartY, 0.0f});
        star->SetActive(true);
        engine::DOLocalMove(*star, {p.x, p.y, 0.0f}, kStarFlyTime);
    }
}

void JoinCountryBoxPanel::EnterGame() {
    if (isEnterGame) {
        return;
    }
    isEnterGame = true;
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->Clear();
    }
    engine::SceneManager::LoadScene("Game");
}
