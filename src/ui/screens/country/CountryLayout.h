#pragma once
// The country screens' templates, registered under the pop-up host's paths: the country selection
// ("UI/Panel/SelectCountryBox") with its list entries, the confirmation box
// ("UI/Panel/SelectedCountryBox"), the join announcement ("UI/Panel/JoinCountryBoxPanel"), the vote
// box ("UI/Panel/VoteBoxPanel") and the ranking panel ("UI/Panel/RankPanel"); and the continent
// board (CountryGroup), which a scene places itself.

namespace engine {
class Node;
}
class CountryGroup;

void RegisterCountryTemplates();
// A continent's board of 36 flag balls under parent.
CountryGroup* BuildCountryGroup(engine::Node& parent);
