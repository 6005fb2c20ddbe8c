#pragma once
// An HttpTransport that runs nothing: the test sees what the client started and cancelled, and
// decides when and how each transfer ends. What it records lives in a Book the test owns, so it can
// be read after the client (and with it the transport) is gone.

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace testsupport {

class FakeHttpTransport final : public engine::HttpTransport {
public:
    struct Book {
        std::map<TransferId, engine::HttpTransfer> started;
        std::set<TransferId> cancelled;
        // Ends the test has decided on, reported at the next Pump in this order.
        std::vector<std::pair<TransferId, engine::HttpReply>> toReport;
        // The next Start fails with this cause (once) when set.
        std::string refuseNext;
        int pumps = 0;
        int waits = 0;

        void End(TransferId id, engine::HttpReply reply) { toReport.emplace_back(id, std::move(reply)); }
        void Reply(TransferId id, long status, std::string body, std::string statusLine = "") {
            End(id, {engine::HttpReply::End::Reply, status, std::move(statusLine), std::move(body), ""});
        }
        // The id of the last transfer started.
        TransferId last() const { return started.empty() ? 0 : started.rbegin()->first; }
    };

    explicit FakeHttpTransport(std::shared_ptr<Book> book) : book_(std::move(book)) {}

    bool Start(TransferId id, const engine::HttpTransfer& transfer, std::string& error) override {
        if (!book_->refuseNext.empty()) {
            error = std::exchange(book_->refuseNext, "");
            return false;
        }
        book_->started.emplace(id, transfer);
        return true;
    }
    void Cancel(TransferId id) override { book_->cancelled.insert(id); }
    void Pump(const Ended& ended) override {
        ++book_->pumps;
        auto reports = std::exchange(book_->toReport, {});
        for (auto& [id, reply] : reports) {
            // A transport never reports what was cancelled.
            if (!book_->cancelled.contains(id)) {
                ended(id, std::move(reply));
            }
        }
    }
    void Wait(int) override { ++book_->waits; }

private:
    std::shared_ptr<Book> book_;
};

} // namespace testsupport
