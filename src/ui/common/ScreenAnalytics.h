#pragma once
// The screens' analytics events, by readable name: sent through the profile hub's sender (the
// native bridge once it has started, a recorder before) under the token the settings give
// ("analytics.<name>").

#include <string>

class ScreenAnalytics {
public:
    static void Send(const std::string& readableName);
};
