/*
 * Acts as an analytics sender by copying an event's strings into a list that can be read back,
 * compared and emptied. The list grows until Clear is called, and calls() refers to the live list,
 * so later events show up in it.
 */
#pragma once
// An AnalyticsSender that sends nothing and keeps every call, in order.

#include <string>
#include <vector>

#include "profile/AnalyticsSender.h"

class AnalyticsRecorder : public AnalyticsSender {
public:
    struct Call {
        std::string eventName;
        std::string firebaseName;
        // Empty for SendEvent2Sdk.
        std::string keyValue;
        std::string fooValue;
        bool operator==(const Call&) const = default;
    };

    void SendEvent2Sdk(const std::string& eventName, const std::string& firebaseName) override;
    void SendEventWithParameter(const std::string& eventName, const std::string& firebaseName,
                                const std::string& keyValue, const std::string& fooValue) override;

    const std::vector<Call>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};
