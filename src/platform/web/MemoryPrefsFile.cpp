// The browser's store until the persistent backend is in: the rows live for the page's lifetime.
#include "platform/PrefsFile.h"

#include "platform/Log.h"

namespace engine {

PrefsFile::PrefsFile(WallClock clock) : clock_(std::move(clock)) {}
PrefsFile::~PrefsFile() {
    Close();
}

bool PrefsFile::Open(const std::string& path, PrefsRows&) {
    path_ = path;
    Log::Warning("The store keeps its rows only while the page is open");
    // Any non-null marker: the store is open.
    db_ = reinterpret_cast<sqlite3*>(this);
    return true;
}

void PrefsFile::Close() {
    db_ = nullptr;
}

void PrefsFile::SetBusyTimeout(int) {}

bool PrefsFile::Write(bool, const PrefsChanges&) {
    return db_ != nullptr;
}

std::string PrefsFile::CorruptName(const std::string& path, std::chrono::system_clock::time_point) {
    return path + ".corrupt";
}

} // namespace engine
