#pragma once
// What the race's boxes share: their analytics (named events with their configured token, the
// per-level Firebase events with the level appended), their sounds (the race's index table), the
// level's texts, the reset of the race session on the way out, and the gold doubling of a watched
// advert.

#include <functional>
#include <string>

#include "engine/Handle.h"

namespace engine {
class Text;
} // namespace engine

namespace raceboxes {

// The reward panel's item kind for gold, and the words before the rank and the score.
inline constexpr int kGoldItem = 2;
inline constexpr int kRankWord = 8;
inline constexpr int kScoreWord = 9;

// The text of a box's label (nothing once it is gone).
void SetText(const engine::Handle<engine::Text>& text, const std::string& value);
// Interface word id in the language in use.
std::string Word(int id);
// Stores a once-ever flag under its key.
void StoreFlag(bool& flag, const char* key);

// A named event (token from "analytics.<name>").
void Send(const std::string& readableName);
// A named event with one parameter.
void SendWithParameter(const std::string& readableName, const std::string& key, const std::string& value);
// "PassLevel" at level 7 goes out as "PassLevel7" (Firebase only).
void SendLevel(const std::string& readableName);
// A race sound by GameAudioMgr::AudioIndex.
void Play(int audioIndex);
// The level's row count of computer racers (0 without a row).
int AiAmount(int levelId);
// The level's name in the language in use ("" without a row).
std::string LevelName(int levelId);
// Resets the race session and loads the scene.
void LeaveTo(const std::string& scene);
// Pays the extra of a watched advert: the race's coins were credited one by one already, so the
// advert adds coins × (goldRate − 1) in one change. Returns the total the race pays, goldRate × coins.
int PayMultipliedGold();
// A rewarded advert through the bridge; only success does anything. False without a bridge.
bool ShowRewardAD(std::function<void()> success, std::function<void()> fail = {});

} // namespace raceboxes
