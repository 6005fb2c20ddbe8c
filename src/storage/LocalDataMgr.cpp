/*
 * Both values go straight to PlayerPrefs with a flush after each write; a getter that finds no
 * entry writes the default through its setter, so a first read also writes.
 */
#include "storage/LocalDataMgr.h"

#include "engine/store/PlayerPrefs.h"
#include "storage/LocalKeys.h"

using engine::PlayerPrefs;

LocalDataMgr* LocalDataMgr::Ins = nullptr;

void LocalDataMgr::Awake() {
    Ins = this;
}

void LocalDataMgr::OnDestroy() {
    // A newer instance may have taken Ins over, so just the current holder clears it.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void LocalDataMgr::SetSoundVolume(float volume) {
    PlayerPrefs::SetFloat(LocalKeys::SoundVolume, volume);
    PlayerPrefs::Flush();
}

float LocalDataMgr::GetSoundVolume() {
    if (!PlayerPrefs::HasKey(LocalKeys::SoundVolume)) {
        SetSoundVolume(0.5f);
        return 0.5f;
    }
    return PlayerPrefs::GetFloat(LocalKeys::SoundVolume, 0.5f);
}

void LocalDataMgr::SetShake(bool isOn) {
    PlayerPrefs::SetInt(LocalKeys::Shake, isOn ? 1 : 0);
    PlayerPrefs::Flush();
}

bool LocalDataMgr::GetShake() {
    if (!PlayerPrefs::HasKey(LocalKeys::Shake)) {
        SetShake(true);
        return true;
    }
    return PlayerPrefs::GetInt(LocalKeys::Shake, 1) == 1;
}
