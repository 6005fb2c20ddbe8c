/*
 * Turns the text of a play script into a list of steps, or stops at the first bad line with a
 * message. Each line loses its comment and outer spaces, its first word selects the kind through
 * kWords, and the switch reads the rest as that kind needs. The helpers work on views into the
 * caller's text; what a step keeps is copied into it, so the steps outlive the script.
 */
#include "app/PlayScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

using Kind = ScriptStep::Kind;

// Matching is exact, so case counts. "tap" shares Press with "press"; the parser sets the step's
// quick flag to tell them apart.
constexpr std::array<std::pair<std::string_view, Kind>, 10> kWords{{
    {"wait", Kind::Wait},
    {"waitfor", Kind::WaitFor},
    {"press", Kind::Press},
    {"tap", Kind::Press},
    {"drag", Kind::Drag},
    {"key", Kind::Key},
    {"expect", Kind::Expect},
    {"expectnot", Kind::ExpectNot},
    {"screenshot", Kind::Screenshot},
    {"quit", Kind::Quit},
}};

constexpr std::array<std::pair<std::string_view, engine::Key>, 8> kKeys{{
    {"Left", engine::Key::Left},
    {"Right", engine::Key::Right},
    {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},
    {"Space", engine::Key::Space},
    {"Escape", engine::Key::Escape},
    {"Tab", engine::Key::Tab},
    {"Return", engine::Key::Return},
}};

bool IsSpace(char c) {
    // Counting '\r' as space lets lines that end in "\r\n" parse like the others.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The line up to a `#` that is not inside double quotes.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside quotes a backslash hides the next character, so \" does not end the quoted part
        // and a later # stays text. Outside quotes a backslash is an ordinary character.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::optional<double> Number(std::string_view s) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole view must be one finite number: "2s", "inf" and an empty view all give nothing.
    // from_chars skips no leading spaces, so callers trim first.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A quoted string at the start of s: its text and what follows the closing quote; nothing when the
// quote is not closed.
std::optional<std::pair<std::string, std::string_view>> Quoted(std::string_view s) {
    std::string out;
    // Starts after the opening quote, which the caller has already checked.
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i];
        } else if (s[i] == '"') {
            return std::make_pair(out, s.substr(i + 1));
        } else {
            out += s[i];
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<ScriptStep>> ParsePlayScript(std::string_view script, std::string* error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read at the time of
    // the call. The steps gathered so far are dropped.
    auto fail = [&](const std::string& what) -> std::optional<std::vector<ScriptStep>> {
        if (error != nullptr) {
            *error = "script " + std::to_string(lineNumber) + ": " + what;
        }
        return std::nullopt;
    };
    while (!script.empty()) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script's text.
        ++lineNumber;
        const size_t end = script.find('\n');
        const std::string_view raw = script.substr(0, end);
        // The last line may lack a line break; then end is npos, raw is all that remains and the
        // script becomes empty, which ends the loop.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) {
            continue;
        }
        size_t wordEnd = 0;
        while (wordEnd < line.size() && !IsSpace(line[wordEnd])) {
            ++wordEnd;
        }
        const std::string_view word = line.substr(0, wordEnd);
        std::string_view rest = Trim(line.substr(wordEnd));
        ScriptStep step;
        step.line = lineNumber;
        step.source = std::string(line);
        bool known = false;
        for (const auto& [name, kind] : kWords) {
            if (name == word) {
                step.kind = kind;
                step.quick = word == "tap";
                known = true;
            }
        }
        if (!known) {
            return fail("unknown step '" + std::string(word) + "'");
        }
        // TEXT: a quoted string (then what follows it stays in rest) or the rest of the line.
        bool quoted = false;
        // Unquoted text uses up rest, so anything left in rest afterwards can only have followed a
        // closing quote.
        auto takeText = [&]() -> bool {
            if (!rest.empty() && rest.front() == '"') {
                const auto q = Quoted(rest);
                if (!q) {
                    return false;
                }
                step.text = q->first;
                rest = Trim(q->second);
                quoted = true;
            } else {
                step.text = std::string(rest);
                rest = {};
            }
            return true;
        };
        switch (step.kind) {
        case Kind::Wait: {
            const auto seconds = Number(rest);
            if (!seconds || *seconds < 0.0) {
                return fail("wait needs a number of seconds, not '" + std::string(rest) + "'");
            }
            step.seconds = *seconds;
            break;
        }
        case Kind::WaitFor:
        case Kind::Press:
        case Kind::Expect:
        case Kind::ExpectNot:
        case Kind::Screenshot: {
            if (!takeText()) {
                return fail("a quoted text is not closed");
            }
            if (step.kind == Kind::WaitFor) {
                step.seconds = ScriptStep::kDefaultWaitFor;
                if (quoted && !rest.empty()) {
                    const auto seconds = Number(rest);
                    if (!seconds || *seconds <= 0.0) {
                        return fail("waitfor's time must be a number of seconds, not '" + std::string(rest) +
                                    "'");
                    }
                    step.seconds = *seconds;
                } else if (!quoted) {
                    // Without quotes, a last word that is a positive number is taken as the time:
                    // "waitfor Level 2 5" gives the text "Level 2" and 5 seconds, but "waitfor
                    // Level 2" gives "Level" and 2 seconds. Quotes keep such a number in the text.
                    // A lone "5" has no space before it and stays text.
                    const size_t lastSpace = step.text.find_last_of(" \t");
                    if (lastSpace != std::string::npos) {
                        if (const auto seconds = Number(std::string_view(step.text).substr(lastSpace + 1));
                            seconds && *seconds > 0.0) {
                            step.seconds = *seconds;
                            step.text = std::string(Trim(std::string_view(step.text).substr(0, lastSpace)));
                        }
                    }
                }
            } else if (!rest.empty()) {
                return fail("unexpected '" + std::string(rest) + "' after the quoted text");
            }
            // press @Play becomes PressNamed with the text "Play". Quoted text keeps its @, and a
            // lone @ is pressed as plain text.
            if (step.kind == Kind::Press && !quoted && step.text.size() > 1 && step.text.front() == '@') {
                step.kind = Kind::PressNamed;
                step.text.erase(0, 1);
            }
            // Checked last, once the time and the @ have been taken off, so it sees the text the
            // step will carry.
            if (step.text.empty()) {
                return fail(std::string(word) +
                            (step.kind == Kind::Screenshot ? " needs a path" : " needs a text"));
            }
            break;
        }
        case Kind::Drag: {
            const size_t space = rest.find_first_of(" \t");
            const auto dx = Number(rest.substr(0, space));
            // "drag -0.5 2" gives dx -0.5 over 2 seconds. A missing second value gives nothing,
            // and a third one makes Number refuse the remainder, so both end in the error below.
            const auto seconds =
                space == std::string_view::npos ? std::nullopt : Number(Trim(rest.substr(space)));
            if (!dx || !seconds || *seconds <= 0.0) {
                return fail("drag needs DX and SECONDS (more than 0), not '" + std::string(rest) + "'");
            }
            step.dx = static_cast<float>(*dx);
            step.seconds = *seconds;
            break;
        }
        case Kind::Key: {
            bool found = false;
            for (const auto& [name, key] : kKeys) {
                if (name == rest) {
                    step.key = key;
                    found = true;
                }
            }
            if (!found) {
                return fail("no key '" + std::string(rest) +
                            "' (Left, Right, Up, Down, Space, Escape, Tab, Return)");
            }
            break;
        }
        case Kind::Quit:
        // No word in kWords maps to PressNamed, which is set only in the press branch above, so
        // the message need speak only of quit.
        case Kind::PressNamed:
            if (!rest.empty()) {
                return fail("quit takes nothing after it");
            }
            break;
        }
        steps.push_back(std::move(step));
    }
    // A script with nothing but blanks and comments gives an empty list, which differs from the
    // nullopt of an error.
    return steps;
}
