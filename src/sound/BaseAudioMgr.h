#pragma once
// BaseAudioMgr — the audio manager of one scene: a looping background track on the music source
// of its own node, and one-shot effects chosen by index on the effects source of its first child.
// It follows the player's music volume live and the effects switch at the next sound. Each scene
// derives its own (GameAudioMgr in the race, MainAudioMgr on the main screen) with its index table.
//
// Lives with the race rather than the framework because it reads the profile hub.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class BaseAudioMgr : public engine::Component {
public:
    // The audio manager of the current scene: set when it starts, cleared when it is destroyed.
    static BaseAudioMgr* ins;

    engine::Handle<engine::AudioSource> bgSource;
    engine::Handle<engine::AudioSource> audioSource;
    // The scene's sound effects by the scene's index table.
    std::vector<std::string> audioClips;
    std::string normalBtnClip;

    void Start() override;
    void OnDestroy() override;

    // A one-shot effect; an index outside the table plays nothing.
    void Play(int audioIndex);
    void PlayNormalBtn();
    virtual void PlayBgMusic();
    void OnBgVolumeChanged(float value);

private:
    engine::Connection volumeConnection_;
};
