#include "race/BtnClickAudio.h"

#include "platform/core/SceneManager.h"
#include "race/GameAudioMgr.h"
#include "race/MainAudioMgr.h"

void BtnClickAudio::OnEnable() {
    click_.Disconnect();
    if (button != nullptr) {
        click_ = button->Connect([this] { PlayBtnClickAudio(); });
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
    // The same name has different indexes: 8 in the race table, 1 in the main screen's.
    if (engine::SceneManager::ActiveSceneName() == "Game") {
        BaseAudioMgr::ins->Play(GameAudioMgr::BtnClick);
    } else {
        BaseAudioMgr::ins->Play(MainAudioMgr::BtnClick);
    }
}
