#pragma once
// Assets still on their way. The page starts the game with its first package and fetches the
// rest while the game runs; until the last package is in, a picture that is not there yet may be in
// one still coming. The renderer then leaves it out of the screen quietly (no error line, no
// placeholder) and looks for it again once Arrivals() has moved on, so it appears when it comes.
// On the desktop everything is there from the start and nothing is installed: Coming() is false.

namespace engine::later {

using ComingFn = bool (*)();
using ArrivalsFn = unsigned (*)();

// The platform's answers (the page's packages); nullptr for either takes them away again.
void Install(ComingFn coming, ArrivalsFn arrivals);

// Whether packages are still on their way: a missing asset may be in one of them.
bool Coming();

// How many packages have arrived so far: a change means a missing asset may be there now.
unsigned Arrivals();

} // namespace engine::later
