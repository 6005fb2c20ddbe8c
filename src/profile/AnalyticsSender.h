#pragma once
// Where the profile sends its analytics events. The native bridge implements it; until one is
// installed the hub keeps an AnalyticsRecorder, which only remembers the calls.
//
// eventName is the event's 6-character token (setting "analytics.<readable name>"), firebaseName its
// readable name, keyValue a parameter name and fooValue its value as text.

#include <string>

class AnalyticsSender {
public:
    virtual ~AnalyticsSender() = default;
    virtual void SendEvent2Sdk(const std::string& eventName, const std::string& firebaseName) = 0;
    virtual void SendEventWithParameter(const std::string& eventName, const std::string& firebaseName,
                                        const std::string& keyValue, const std::string& fooValue) = 0;
};
