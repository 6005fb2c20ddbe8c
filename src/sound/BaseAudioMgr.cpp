/*
 * Sets up a scene's music and effects sources and makes itself the instance other components play
 * through. Start looks up both sources before it starts the music, since PlayBgMusic does nothing
 * without one. Later music volumes arrive through the profile hub's event, while Play reads the
 * effects switch afresh for each sound. Without a hub both run at full volume.
 */
#include "sound/BaseAudioMgr.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "profile/UserManager.h"

BaseAudioMgr* BaseAudioMgr::ins = nullptr;

void BaseAudioMgr::Start() {
    ins = this;
    if (UserManager::Ins != nullptr) {
        volumeConnection_ =
            UserManager::Ins->OnMusicSliderChangeEvent.Connect([this](float v) { OnBgVolumeChanged(v); });
    }
    bgSource = node().GetComponent<engine::AudioSource>();
    if (node().ChildCount() > 0) {
        audioSource = node().GetChild(0)->GetComponent<engine::AudioSource>();
    }
    const UserManager* hub = UserManager::Ins;
    if (bgSource) {
        bgSource->SetVolume(hub != nullptr ? hub->musicProgress : 1.0f);
    }
    if (audioSource) {
        audioSource->SetVolume(hub == nullptr || hub->isEffectOn ? 1.0f : 0.0f);
    }
    // Last, because an override picks its track here and needs bgSource found and its volume set.
    PlayBgMusic();
}

void BaseAudioMgr::OnDestroy() {
    volumeConnection_.Disconnect();
    // The next scene's manager may have taken over ins already; it must not be cleared then.
    if (ins == this) {
        ins = nullptr;
    }
}

void BaseAudioMgr::Play(int audioIndex) {
    if (!audioSource || audioIndex < 0 || audioIndex >= static_cast<int>(audioClips.size())) {
        return;
    }
    const UserManager* hub = UserManager::Ins;
    // The effects switch takes effect at the next sound.
    audioSource->SetVolume(hub == nullptr || hub->isEffectOn ? 1.0f : 0.0f);
    audioSource->PlayOneShot(audioClips[static_cast<size_t>(audioIndex)]);
}

void BaseAudioMgr::PlayNormalBtn() {
    if (audioSource && !normalBtnClip.empty()) {
        audioSource->PlayOneShot(normalBtnClip);
    }
}

void BaseAudioMgr::PlayBgMusic() {
    if (bgSource && !bgSource->clip.empty()) {
        bgSource->Play();
    }
}

void BaseAudioMgr::OnBgVolumeChanged(float value) {
    if (bgSource) {
        bgSource->SetVolume(value);
    }
}
