#pragma once
// HintPanel — the pop-up host of a screen, on its pop-up layer. Screens never open each other's
// pop-ups: a button calls a Show… operation of the profile hub, the hub raises an event, and the host
// makes the pop-up from its template, attaches it (under bg, under the host itself, or under
// selectCountryParent), resets its layout to fill that parent and hands it its argument (PanelInit.h).
//
// Templates are resource paths (engine::Templates). A pop-up kind whose template is not registered
// yet is one error line per request and opens nothing.
//
// The back key (Escape, the phone's back) closes the topmost pop-up the way its own close button
// does (CloseTopmost); with none open the main screen asks whether to quit (QuitBox).
//
// Per frame: bg, the dimming background, is shown exactly while it has a child; and the play-time
// bookkeeping marks the first gift pack as offered at 12 minutes of play (with gift channel 5) and
// the second at 60, only after the first.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class HintPanel : public engine::Component {
public:
    // The offers the play-time bookkeeping records, and when.
    static constexpr int kFirstGiftId = 1001;
    static constexpr int kSecondGiftId = 1002;
    static constexpr int kFirstGiftMinutes = 12;
    static constexpr int kSecondGiftMinutes = 60;
    static constexpr int kFirstGiftChannel = 5;

    engine::Handle<engine::Node> bg;
    engine::Handle<engine::Node> selectCountryParent;

    static constexpr const char* kSettingPanelPath = "UI/Panel/SettingPanel";

    // One template per pop-up kind.
    std::string selectedCountryBox = "UI/Panel/SelectedCountryBox";
    std::string settingPanel = kSettingPanelPath;
    std::string mallBox = "UI/Panel/MallBox";
    std::string buySkinBox = "UI/Panel/BuySkinBox";
    std::string getItemPanel = "UI/Panel/GetItemPanel";
    std::string notEnoughGoldBox = "UI/Panel/NotEnoughGoldBox";
    std::string joinCountryBox = "UI/Panel/JoinCountryBoxPanel";
    std::string voteBox = "UI/Panel/VoteBoxPanel";
    std::string selectCountryBox = "UI/Panel/SelectCountryBox";
    std::string giftBoxPanel = "UI/Panel/GiftBoxPanel";
    std::string rankPanel = "UI/Panel/RankPanel";
    std::string wheelPanel = "UI/Panel/WheelPanel";
    std::string contributionPanel = "UI/Panel/ContributionPanel";
    // The box the back key opens on the bare main screen.
    std::string quitBox = "UI/Panel/QuitBox";
    // Held for the race screen, which opens it; the host never does.
    std::string playGiftPanel = "UI/Panel/PlayGiftPanel";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // A new pop-up of template under parent, filling it; plays the scene's pop-up sound. Null, with
    // an error line, when the template is not registered.
    engine::Node* CreateBoxWithTemplate(const std::string& templatePath, engine::Node* parent);
    // Closes every pop-up under bg (not those under the host or selectCountryParent).
    void OnClickBg();
    // The topmost open pop-up (the host's own above selectCountryParent's above bg's, the latest
    // of each first); null when none is open.
    engine::Node* TopmostPopup() const;
    // Closes the topmost pop-up through its own close button ("BtnClose", the first that can be
    // pressed, in reading order); one without such a button is destroyed, as a press on bg
    // destroys it. False when no pop-up is open.
    bool CloseTopmost();
    // The quit question over the screen; null when its template is not registered.
    engine::Node* ShowQuitBox();

private:
    void RefreshBg();
    void GiftOfferBookkeeping();
    engine::Node* Open(const std::string& templatePath, engine::Node* parent);
    template <class Init, class... Args>
    void OpenWith(const std::string& templatePath, engine::Node* parent, const Args&... args);

    std::vector<engine::Connection> connections_;
};
