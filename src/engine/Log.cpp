/*
 * Sends each log line to stderr, an optional file of bounded size and the registered sinks. The
 * shared settings live in one LogState behind a mutex. Write does the stderr and file output under
 * that lock and calls the sinks after releasing it. LogCapture is such a sink: it registers itself
 * for its lifetime and collects lines under a mutex of its own.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    bool stderrEnabled = true;
    std::FILE* file = nullptr;
    std::string filePath;
    size_t fileBytes = 0;
    size_t maxFileBytes = Log::kDefaultMaxFileBytes;
};

LogState& State() {
    // Built on first use, so logging also works while other static objects are being constructed.
    static LogState state;
    return state;
}

// The text as it goes to stderr and the file: long lines are cut, so no single line can fill a disk.
std::string_view Bounded(std::string_view text, std::string& cut) {
    if (text.size() <= Log::kMaxLineBytes) {
        return text;
    }
    // The returned view points into cut, so the caller's string must outlive it. Excerpt's suffix
    // makes the result slightly longer than the limit.
    cut = Log::Excerpt(text, Log::kMaxLineBytes);
    return cut;
}

size_t WriteLine(std::FILE* out, LogLevel level, std::string_view text) {
    // The explicit length is needed because a string_view need not end in a zero byte.
    std::fprintf(out, "[%c] %.*s\n", LogLevelTag(level), static_cast<int>(text.size()), text.data());
    std::fflush(out);
    // The 5 extra bytes are "[I] " and the newline.
    return text.size() + 5;
}

// Called under the lock once the file has reached its bound: it becomes path.1, a new one starts.
void RotateFile(LogState& state) {
    std::fclose(state.file);
    state.file = nullptr;
    std::error_code ec;
    const std::string old = state.filePath + ".1";
    std::filesystem::rename(state.filePath, old, ec);
    // After a successful rename the name is free and a new file starts. If the rename failed, "w"
    // empties the old file instead, so the size bound holds and the zero count below is right in
    // both cases.
    state.file = std::fopen(state.filePath.c_str(), ec ? "w" : "a");
    state.fileBytes = 0;
}

} // namespace

char LogLevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return 'I';
    case LogLevel::Warning:
        return 'W';
    case LogLevel::Error:
        return 'E';
    }
    return '?';
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::vector<LogSink*> sinks;
    {
        std::lock_guard lock(state.mutex);
        std::string cut;
        const std::string_view line = Bounded(text, cut);
        if (state.stderrEnabled) {
            WriteLine(stderr, level, line);
        }
        if (state.file != nullptr) {
            state.fileBytes += WriteLine(state.file, level, line);
            if (state.fileBytes >= state.maxFileBytes) {
                RotateFile(state);
            }
        }
        // Copied so that the sinks run without the lock: a sink may then log, or add and remove
        // sinks, without deadlock. Sinks receive the full text, not the cut line.
        sinks = state.sinks;
    }
    for (auto* sink : sinks) {
        sink->Write(level, text);
    }
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void AddSink(LogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Removes each entry for this sink, so one that was added twice is gone after a single call.
    std::erase(state.sinks, sink);
}

void SetStderrEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

std::string Excerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    // text[end] is the first byte left out. If it continues a character, the cut would split that
    // character: "aé" is 3 bytes, and with a limit of 2 the end moves back to 1, giving "a… (3
    // bytes)".
    size_t end = maxBytes;
    // Back off to the start of a UTF-8 character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "… (" + std::to_string(text.size()) + " bytes)";
}

bool OpenFile(const std::string& path, size_t maxBytes) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    std::FILE* file = std::fopen(path.c_str(), "a");
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (file == nullptr) {
        // Printed directly because Warning() would lock the mutex already held here. A log file
        // opened earlier stays in use.
        std::fprintf(stderr, "[W] cannot open log file %s\n", path.c_str());
        return false;
    }
    if (state.file != nullptr) {
        std::fclose(state.file);
    }
    state.file = file;
    state.filePath = path;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    // The file is appended to, so bytes from earlier runs count towards the bound; a file already
    // at it is rotated at once.
    state.fileBytes = sizeError ? 0 : static_cast<size_t>(size);
    state.maxFileBytes = std::max<size_t>(maxBytes, 1024);
    if (state.fileBytes >= state.maxFileBytes) {
        RotateFile(state);
    }
    return true;
}

void CloseFile() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

} // namespace Log

LogCapture::LogCapture(bool quietStderr) : restoreStderr_(false) {
    if (quietStderr) {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // Remembers whether stderr was on. A nested quiet capture finds it off and so does not
        // turn it on when it ends before the outer one.
        restoreStderr_ = state.stderrEnabled;
        state.stderrEnabled = false;
    }
    // Must stay outside the block above, since AddSink takes the same mutex.
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (restoreStderr_) {
        Log::SetStderrEnabled(true);
    }
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Formatted() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) {
        out.push_back(std::string("[") + LogLevelTag(line.level) + "] " + line.text);
    }
    return out;
}

// Matches a line's whole text, not a part of it: "disk" does not find "disk full".
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
