/*
 * Connects a click listener to the node's button while the component is enabled; a click plays the
 * active scene's sound through BaseAudioMgr::ins.
 */
#include "sound/BtnClickAudio.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "sound/GameAudioMgr.h"
#include "sound/MainAudioMgr.h"

void BtnClickAudio::OnEnable() {
    click_.Disconnect();
    button_ = node().GetComponent<engine::Button>();
    if (engine::Button* button = button_.Get()) {
        click_ = button->onClick.Connect([this] { PlayBtnClickAudio(); });
    }
}

void BtnClickAudio::OnDisable() {
    // The connection is weak: disconnecting after the button went is safe.
    click_.Disconnect();
}

void BtnClickAudio::PlayBtnClickAudio() {
    if (BaseAudioMgr::ins == nullptr) {
        return;
    }
    // Each scene has its own index table: BtnClick is 8 in the race and 1 on the main screen.
    if (engine::SceneManager::ActiveSceneName() == "Game") {
        BaseAudioMgr::ins->Play(GameAudioMgr::BtnClick);
    } else {
        BaseAudioMgr::ins->Play(MainAudioMgr::BtnClick);
    }
}
