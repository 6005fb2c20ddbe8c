#include "sound/GameAudioMgr.h"

#include "engine/audio/AudioSource.h"
#include "engine/store/PlayerPrefs.h"

void GameAudioMgr::PlayBgMusic() {
    if (!bgSource || musicArray.empty()) {
        return;
    }
    int i = engine::PlayerPrefs::GetInt(GameMusicIndex, 0);
    // A stored index from a build with more tracks starts the rotation again.
    if (i < 0 || i >= static_cast<int>(musicArray.size())) {
        i = 0;
    }
    bgSource->clip = musicArray[static_cast<size_t>(i)];
    bgSource->Play();
    const int next = i + 1 >= static_cast<int>(musicArray.size()) ? 0 : i + 1;
    engine::PlayerPrefs::SetInt(GameMusicIndex, next);
    engine::PlayerPrefs::Flush();
}
