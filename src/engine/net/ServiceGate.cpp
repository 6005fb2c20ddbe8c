/*
 * Sorts each transfer by its service and either passes it to the inner transport, parks it behind
 * the one already out, or answers it from the last failure. Ended is where a service changes
 * state: it reads the outcome of a transfer, opens or closes the service and settles the parked
 * ones. Whatever the gate answers itself is queued in toReport_ and leaves through Pump, so
 * neither Start nor Cancel calls back into the client.
 */
#include "engine/net/ServiceGate.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// No reply, or a front server saying the service behind it is not there.
bool Gone(const HttpReply& reply) {
    // A reply cut off as TooLarge is not counted here, since something did answer.
    return reply.end == HttpReply::End::Failed ||
           (reply.end == HttpReply::End::Reply &&
            (reply.status == 502 || reply.status == 503 || reply.status == 504));
}

} // namespace

ServiceGate::ServiceGate(std::unique_ptr<HttpTransport> inner, std::function<double()> now, double firstPause,
                         double longestPause)
    : inner_(std::move(inner)), now_(std::move(now)), firstPause_(firstPause), longestPause_(longestPause) {}

std::string ServiceGate::ServiceOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t pathStart = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    if (pathStart == std::string::npos) {
        return url.substr(0, url.find_first_of("?#"));
    }
    const size_t pathEnd = std::min(url.find_first_of("?#", pathStart), url.size());
    const size_t second = url.find('/', pathStart + 1);
    // "/game/getData": the service is "/game"; "/getData" is the origin's own.
    return second != std::string::npos && second < pathEnd ? url.substr(0, second) : url.substr(0, pathStart);
}

bool ServiceGate::Start(TransferId id, const HttpTransfer& transfer, std::string& error) {
    // An unknown service is created here unanswered with closedUntil at 0, so its first transfer
    // goes out as the probe.
    Service& service = services_[ServiceOf(transfer.url)];
    if (service.answered) {
        if (!inner_->Start(id, transfer, error)) {
            return false;
        }
        outstanding_[id] = ServiceOf(transfer.url);
        return true;
    }
    // Zero means that no probe is out, so a transfer id must never be 0.
    if (service.probe != 0) {
        service.waiting.push_back({id, transfer});
        return true;
    }
    if (now_() < service.closedUntil) {
        // The caller is told the transfer started; its end is queued because Start must not
        // report.
        toReport_.emplace_back(id, service.lastFailure);
        return true;
    }
    if (!inner_->Start(id, transfer, error)) {
        return false;
    }
    service.probe = id;
    outstanding_[id] = ServiceOf(transfer.url);
    return true;
}

// Sends a transfer that was parked earlier. Its Start has already returned true, so a refusal now
// can only be told as a queued reply, whose end is Failed by default.
void ServiceGate::Send(TransferId id, const HttpTransfer& transfer) {
    std::string error;
    if (inner_->Start(id, transfer, error)) {
        outstanding_[id] = ServiceOf(transfer.url);
    } else {
        HttpReply failed;
        failed.error = error;
        toReport_.emplace_back(id, std::move(failed));
    }
}

void ServiceGate::Cancel(TransferId id) {
    std::erase_if(toReport_, [id](const auto& entry) { return entry.first == id; });
    for (auto& [name, service] : services_) {
        std::erase_if(service.waiting, [id](const Waiting& w) { return w.id == id; });
    }
    const auto out = outstanding_.find(id);
    if (out == outstanding_.end()) {
        return;
    }
    // The service is looked up before the erase, which destroys the name that out points to.
    Service& service = services_[out->second];
    outstanding_.erase(out);
    inner_->Cancel(id);
    if (service.probe == id) {
        // The one out went away unanswered: the next waiting one goes instead.
        service.probe = 0;
        if (!service.waiting.empty()) {
            Waiting next = std::move(service.waiting.front());
            service.waiting.erase(service.waiting.begin());
            service.probe = next.id;
            Send(next.id, next.transfer);
            if (outstanding_.find(next.id) == outstanding_.end()) {
                service.probe = 0;
            }
        }
    }
}

void ServiceGate::Ended(TransferId id, HttpReply reply, const HttpTransport::Ended& report) {
    const auto out = outstanding_.find(id);
    if (out == outstanding_.end()) {
        report(id, std::move(reply));
        return;
    }
    Service& service = services_[out->second];
    outstanding_.erase(out);
    const bool gone = Gone(reply);
    if (gone) {
        service.answered = false;
        if (service.pause <= 0) {
            service.pause = firstPause_;
        }
        // With the default limits, failures in a row close the service for 30, 60, 120, 240 and
        // then 300 seconds.
        service.closedUntil = now_() + service.pause;
        service.pause = std::min(service.pause * 2, longestPause_);
        service.lastFailure = reply;
    } else {
        service.answered = true;
        service.pause = 0;
        service.closedUntil = 0;
    }
    if (service.probe == id) {
        service.probe = 0;
        // The list is emptied before its transfers are settled, so none stays parked once the
        // probe has ended.
        std::vector<Waiting> waiting = std::exchange(service.waiting, {});
        for (Waiting& w : waiting) {
            if (gone) {
                toReport_.emplace_back(w.id, reply);
            } else {
                Send(w.id, w.transfer);
            }
        }
    }
    // Reported last, when the service's state is settled, because the callback may start another
    // transfer.
    report(id, std::move(reply));
}

void ServiceGate::Pump(const HttpTransport::Ended& ended) {
    inner_->Pump([&](TransferId id, HttpReply reply) { Ended(id, std::move(reply), ended); });
    // Drained after the inner pump, so ends queued by Ended go out in this same Pump. Taking the
    // list first lets a callback queue new ends, which wait for the next one.
    auto reports = std::exchange(toReport_, {});
    for (auto& [id, reply] : reports) {
        ended(id, std::move(reply));
    }
}

void ServiceGate::Wait(int maxMilliseconds) {
    // An end is already due, and blocking would only delay it.
    if (!toReport_.empty()) {
        return;
    }
    inner_->Wait(maxMilliseconds);
}

} // namespace engine
