#pragma once
// A PrefsBackend that keeps its "file" in a Disk the test owns: the rows, whether the bytes are a
// store, and how the next opens and writes fail. The store's own rules (moving a damaged file
// aside, reading a store that cannot be written, keeping changes until a flush succeeds) then run
// over it as over a real backend.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/PrefsBackend.h"

namespace testsupport {

class FakePrefsBackend final : public engine::PrefsBackend {
public:
    struct Disk {
        engine::PrefsRows rows;
        // The bytes at the path are not a store: the next open says so (and the store moves them aside).
        bool damaged = false;
        // The next opens fail with this fault while set; readOnly lets the rows still be read then.
        engine::PrefsFault openFault = engine::PrefsFault::None;
        bool readOnly = false;
        // The next writes fail with this fault while set.
        engine::PrefsFault writeFault = engine::PrefsFault::None;
        int opens = 0;
        std::vector<std::pair<bool, engine::PrefsChanges>> writes;
    };

    explicit FakePrefsBackend(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {}

    Connect Open(const std::string&, int, engine::PrefsRows& rows, std::string& reason,
                 engine::PrefsFault& fault) override {
        ++disk_->opens;
        if (disk_->damaged) {
            // The store moves the file aside before it opens again: what it finds then is new.
            disk_->damaged = false;
            disk_->rows.clear();
            reason = "not a fake store";
            return Connect::NotAStore;
        }
        if (disk_->openFault != engine::PrefsFault::None) {
            reason = "the fake disk refuses";
            fault = disk_->openFault;
            return Connect::Failed;
        }
        rows = disk_->rows;
        open_ = true;
        return Connect::Ok;
    }
    bool ReadOnly(const std::string&, bool, engine::PrefsRows& rows) override {
        if (!disk_->readOnly) {
            return false;
        }
        rows = disk_->rows;
        return true;
    }
    void Close() override { open_ = false; }
    [[nodiscard]] bool IsOpen() const override { return open_; }
    bool Write(bool wipeAll, const engine::PrefsChanges& changes, std::string& error,
               engine::PrefsFault& fault) override {
        if (disk_->writeFault != engine::PrefsFault::None) {
            error = "the fake disk is full";
            fault = disk_->writeFault;
            return false;
        }
        disk_->writes.emplace_back(wipeAll, changes);
        if (wipeAll) {
            disk_->rows.clear();
        }
        for (const auto& [key, value] : changes) {
            if (value) {
                disk_->rows.insert_or_assign(key, *value);
            } else {
                disk_->rows.erase(key);
            }
        }
        return true;
    }
    [[nodiscard]] std::vector<std::string> CompanionSuffixes() const override { return {"-side"}; }

private:
    std::shared_ptr<Disk> disk_;
    bool open_ = false;
};

} // namespace testsupport
