#pragma once
// How a country shows: its flag pictures and its name. A country id the country table lacks
// (ranking entries come from the server) shows its number as its name and the neutral flag.

#include <string>

namespace countrylook {

// "UI/FlagBall/flagball-<id>", or "UI/FlagBall/flagball-neutral" for an id the loaded table lacks.
std::string FlagBallPicture(int countryId);
// "UI/Flag/<id>", or "UI/Flag/neutral".
std::string FlagPicture(int countryId);
// The table's name in the current language, or the id's number.
std::string Name(int countryId);

} // namespace countrylook
