/*
 * Turns both kinds of analytics event into one Call record appended to calls_, so the list's order
 * is the order of sending.
 */
#include "profile/AnalyticsRecorder.h"

void AnalyticsRecorder::SendEvent2Sdk(const std::string& eventName, const std::string& firebaseName) {
    calls_.push_back({eventName, firebaseName, {}, {}});
}

void AnalyticsRecorder::SendEventWithParameter(const std::string& eventName, const std::string& firebaseName,
                                               const std::string& keyValue, const std::string& fooValue) {
    calls_.push_back({eventName, firebaseName, keyValue, fooValue});
}
