#pragma once
// The platform log: information, warning and error lines.
//
// Every line goes to each installed sink. The default sinks write "[I] text", "[W] text" and
// "[E] text" to stderr and, once a log file is opened, the same lines to that file. Tests install a
// LogCapture to read the exact lines a piece of code wrote.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The one-letter tag of a level: 'I', 'W' or 'E'.
char LogLevelTag(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Sinks stay installed until removed; the stderr sink is installed from the start.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);

// Turns the stderr sink off and on (tests that expect error lines keep their output quiet).
void SetStderrEnabled(bool enabled);

// The start of a text that may be long (a reply body, a parser message): at most maxBytes of it, cut
// on a character boundary, followed by "… (N bytes)" when it was cut.
std::string Excerpt(std::string_view text, size_t maxBytes = 256);
// Lines longer than this reach stderr and the file cut to it (sinks get the whole line).
inline constexpr size_t kMaxLineBytes = 16u << 10;

// Appends every later line to the file at path (created with its folders). False, with a warning
// on stderr, when the file cannot be opened; the game goes on without a log file.
// The file stays bounded: once it holds maxBytes it becomes path + ".1" (replacing the one before)
// and a new file starts, so the two together never hold much more than twice maxBytes.
inline constexpr size_t kDefaultMaxFileBytes = 4u << 20;
bool OpenFile(const std::string& path, size_t maxBytes = kDefaultMaxFileBytes);
void CloseFile();
} // namespace Log

// One captured log line.
struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Records every line written while it lives. Thread-safe.
class LogCapture final : public LogSink {
public:
    explicit LogCapture(bool quietStderr = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    std::vector<LogLine> Lines() const;
    // The lines formatted as "[I] text".
    std::vector<std::string> Formatted() const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    bool restoreStderr_;
};

} // namespace engine
