#pragma once
// Keys their owners write straight to the platform store (flushed at once, never sent to the game
// server), unlike the profile keys that go through DataSaveManager.

class LocalKeys {
public:
    // float, LocalDataMgr
    static constexpr const char* SoundVolume = "SoundVolume";
    // integer 1/0, LocalDataMgr
    static constexpr const char* Shake = "Shake";
    // integer, the race music rotation
    static constexpr const char* GameMusicIndex = "GameMusicIndex";
    // integer, quality control
    static constexpr const char* GameQuality = "GameQuality";
};
