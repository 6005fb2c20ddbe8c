#pragma once
// A transport in front of another that keeps a page from hammering a service that is not there.
//
// A service is an origin and the first segment of a longer path ("https://site/game" for
// "https://site/game/getData"; the origin alone for "https://site/getData"). Until a service has
// answered once, and again after it stopped answering, one transfer to it goes out at a time: the
// others wait for that one's outcome. When it answers (any reply but 502, 503 or 504), the waiting
// ones go out and every later one goes straight on. When it does not (no reply, or a front server
// that cannot reach it: 502, 503, 504), the waiting ones end as it ended, and so does every transfer
// to it for a while (`firstPause`, doubling up to `longestPause`, back to the first on an answer),
// without touching the network; the next one after the pause goes out alone again. A browser so
// logs one failed load per pause, not one per attempt. Ends are reported from Pump only, as a
// transport must.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

class ServiceGate final : public HttpTransport {
public:
    // now: seconds on a steady clock.
    ServiceGate(std::unique_ptr<HttpTransport> inner, std::function<double()> now, double firstPause = 30.0,
                double longestPause = 300.0);

    bool Start(TransferId id, const HttpTransfer& transfer, std::string& error) override;
    void Cancel(TransferId id) override;
    void Pump(const Ended& ended) override;
    void Wait(int maxMilliseconds) override;

    // The service a URL belongs to (see above).
    static std::string ServiceOf(const std::string& url);

private:
    struct Waiting {
        TransferId id;
        HttpTransfer transfer;
    };
    struct Service {
        bool answered = false; // its last outcome was an answer
        TransferId probe = 0;  // the one transfer out while it is not known to answer
        std::vector<Waiting> waiting;
        double closedUntil = 0; // no transfer goes out before this time
        double pause = 0;       // the next pause after a failure
        HttpReply lastFailure;
    };

    void Send(TransferId id, const HttpTransfer& transfer);
    void Ended(TransferId id, HttpReply reply, const HttpTransport::Ended& report);

    std::unique_ptr<HttpTransport> inner_;
    std::function<double()> now_;
    double firstPause_;
    double longestPause_;
    std::map<std::string, Service> services_;
    std::map<TransferId, std::string> outstanding_; // transfers out, by service
    std::vector<std::pair<TransferId, HttpReply>> toReport_;
};

} // namespace engine
