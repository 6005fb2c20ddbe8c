#pragma once
// Two scenes of the country screens' pieces on the sky: "FlagBalls" (every country's flag ball, in
// table order: a contact sheet) and "CountryBoard" (a continent's board, CountryGroup, which no
// screen places yet).

void RegisterCountryScenes();
