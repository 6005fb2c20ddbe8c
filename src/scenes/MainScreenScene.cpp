/*
 * Assembles the main screen from its layout, its audio node and its pop-up layer, then gives the
 * screen a test for open pop-ups, which needs both the screen and the layer to be built.
 * Registering the scene also registers the templates of the settings, shop, gift and wheel
 * pop-ups.
 */
#include "scenes/MainScreenScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "sound/MainAudioMgr.h"
#include "ui/kit/UiParts.h"
#include "ui/screens/gift/GiftLayout.h"
#include "ui/screens/main/MainLayout.h"
#include "ui/screens/main/MainScene.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/popups/PopupLayout.h"
#include "ui/screens/settings/SettingsLayout.h"
#include "ui/screens/shop/ShopLayout.h"
#include "ui/screens/wheel/WheelLayout.h"

namespace {

// Music plays from the root's source and effects from a child's, each on its own channel. The
// manager is added after both sources are in place.
void BuildAudio(engine::Scene& scene) {
    engine::Node* root = scene.CreateRoot("MainAudioMgr");
    auto* music = root->AddComponent<engine::AudioSource>(engine::AudioChannel::Music);
    music->clip = "Audio/Music/Track2";
    engine::Node::Create("Effects", root)->AddComponent<engine::AudioSource>(engine::AudioChannel::Effects);
    auto* audio = root->AddComponent<MainAudioMgr>();
    // In the order of MainAudioMgr::AudioIndex.
    audio->audioClips = {"Audio/Whoosh", "Audio/Click", "Audio/GetItem", "Audio/WheelRoll",
                         "Audio/WheelStop"};
    audio->normalBtnClip = "Audio/Click";
}

} // namespace

void BuildMainScreenScene(engine::Scene& scene) {
    uiparts::EventSystemRoot(scene);
    BuildAudio(scene);
    MainScene* screen = BuildMainScreenLayout(scene);
    HintPanel* popups = BuildPopupLayer(scene);
    // A pop-up is open while the layer holds anything besides its dim and the country choice's
    // parent, or the country choice holds its panel.
    screen->isPopupOpen = [layer = engine::Handle<HintPanel>(popups)] {
        const HintPanel* host = layer.Get();
        // The layer is held weakly, so once it is gone the screen is told that no pop-up is open.
        if (host == nullptr) {
            return false;
        }
        // The country parent is skipped in the loop below, so it is checked by its children
        // instead, active or not.
        const engine::Node* countries = host->selectCountryParent.Get();
        if (countries != nullptr && countries->ChildCount() > 0) {
            return true;
        }
        const engine::Node& root = host->node();
        for (int i = 0; i < root.ChildCount(); ++i) {
            const engine::Node* child = root.GetChild(i);
            if (child != host->bg.Get() && child != countries && child->activeSelf()) {
                return true;
            }
        }
        // An active dim counts as an open pop-up even when no panel is showing.
        return host->bg && host->bg->activeSelf();
    };
}

void RegisterMainScreenScene() {
    RegisterSettingTemplates();
    RegisterShopTemplates();
    RegisterGiftTemplates();
    RegisterWheelTemplates();
    engine::SceneManager::Register("MainScene", BuildMainScreenScene);
}
