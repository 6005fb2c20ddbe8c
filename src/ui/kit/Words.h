/*
 * Gives names to the numeric keys by which a layout asks for a word, so that a screen says which
 * word it wants without a bare number. The values are row ids of the table and not a running
 * count: changing one points its users at another row. They are inline constexpr, so several
 * sources can include the header and share one definition.
 */
#pragma once
// The word ids of the interface word table ("界面文字配置表") that the screens' layouts show, by
// name. The screens' tests check that every word a screen shows has a row in each language.

namespace uikit {

inline constexpr int kWordStart = 1;
inline constexpr int kWordShop = 2;
inline constexpr int kWordSettings = 3;
inline constexpr int kWordSkins = 5;
// Ids 8 and 7 stand out of numeric order, and the list has gaps. A gap is not a free number:
// Gifts.cpp, for one, asks for rows 4 and 6 directly.
inline constexpr int kWordRank = 8;
inline constexpr int kWordRoads = 7;
inline constexpr int kWordNextLevel = 10;
inline constexpr int kWordPlayAgain = 11;
inline constexpr int kWordBack = 12;
inline constexpr int kWordRevive = 13;
inline constexpr int kWordNoThanks = 14;
inline constexpr int kWordLevelFailed = 15;
inline constexpr int kWordLevelComplete = 16;
inline constexpr int kWordWatchAd = 17;
inline constexpr int kWordVote = 18;
inline constexpr int kWordBuy = 19;
inline constexpr int kWordNotEnoughGold = 22;
inline constexpr int kWordMyPoints = 23;
inline constexpr int kWordMusic = 24;
inline constexpr int kWordSound = 25;
inline constexpr int kWordVibration = 26;
inline constexpr int kWordLanguage = 27;
inline constexpr int kWordLuckyWheel = 28;
inline constexpr int kWordSpin = 29;
inline constexpr int kWordGifts = 30;
inline constexpr int kWordSwipeToSteer = 31;
inline constexpr int kWordProgress = 32;
inline constexpr int kWordFree = 33;
inline constexpr int kWordShare = 34;
inline constexpr int kWordTryIt = 35;
inline constexpr int kWordClose = 36;
inline constexpr int kWordMultiplyGold = 37;
inline constexpr int kWordNoNetwork = 38;
inline constexpr int kWordNoAds = 39;
inline constexpr int kWordQuit = 40;
inline constexpr int kWordChooseCountry = 101;
inline constexpr int kWordConfirm = 102;
inline constexpr int kWordEurope = 103;
inline constexpr int kWordAmericas = 104;
inline constexpr int kWordAsia = 105;
inline constexpr int kWordAfrica = 106;
inline constexpr int kWordOceania = 107;
inline constexpr int kWordJoinCountry = 108;
inline constexpr int kWordWelcomeToTeam = 110;
inline constexpr int kWordCountryRanking = 201;
inline constexpr int kWordContribution = 202;
inline constexpr int kWordVotesCast = 212;
// The reward panel asks for this row by its bare number, 309, for the shield slot of packs 2001
// and 2002, so a new id has to be entered there too.
inline constexpr int kWordShields = 309;
inline constexpr int kWordSpecialOffer = 310;
inline constexpr int kWordGhost = 350;
inline constexpr int kWordReducedMotion = 351;
inline constexpr int kWordColourVision = 352;
inline constexpr int kWordBestPlace = 387;
inline constexpr int kWordContributionHint = 388;

} // namespace uikit
