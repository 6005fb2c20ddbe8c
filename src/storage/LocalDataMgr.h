#pragma once
// LocalDataMgr — the sound-volume and vibration values kept on the phone only. The screens use the
// profile's own fields (UserManager); these stay for code that wants the phone-local pair.

#include "engine/core/Component.h"

class LocalDataMgr : public engine::Component {
public:
    // Set in Awake; the last one created wins.
    static LocalDataMgr* Ins;

    void Awake() override;
    void OnDestroy() override;

    void Init() {}

    void SetSoundVolume(float volume);
    // An absent value is stored as 0.5 first.
    float GetSoundVolume();
    void SetShake(bool isOn);
    // True only for a stored 1; an absent value is stored as 1 first.
    bool GetShake();
};
