#pragma once
// The steps of a play script (`rollway --play-script FILE`), one a line; `#` outside quotes starts
// a comment, blank lines are skipped.
//
//   wait SECONDS             lets game time pass
//   waitfor TEXT [SECONDS]   until a text shows TEXT on screen (default 20 s)
//   press TEXT | @NAME       a tap at the centre of what shows TEXT, or of the element named NAME
//   tap TEXT | @NAME         the same tap, pressed and let go within one frame (a quick touch-pad tap)
//   drag DX SECONDS          a finger at the screen's centre moved DX canvas units sideways, lifted
//   key NAME                 Left, Right, Up, Down, Space, Escape, Tab or Return, pressed and let go
//   expect TEXT / expectnot TEXT
//   screenshot PATH          the frame as PNG
//   quit                     ends the game as closing the window does
//
// TEXT is the rest of the line, trimmed, or a string in double quotes (\" \\ and \n, a line break, inside
// it); an unquoted waitfor of more than one word whose last word is a number takes it as the seconds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

struct ScriptStep {
    enum class Kind { Wait, WaitFor, Press, PressNamed, Drag, Key, Expect, ExpectNot, Screenshot, Quit };
    static constexpr double kDefaultWaitFor = 20.0;

    Kind kind = Kind::Wait;
    int line = 0;       // in the file, from 1
    std::string source; // the line as written, without its comment, trimmed
    std::string text;   // TEXT, NAME (without the @) or PATH
    double seconds = 0.0;
    float dx = 0.0f;
    engine::Key key = engine::Key::Space;
    bool quick = false; // a tap: press and release in the same frame
};

// The steps, or nothing with "script LINE: what is wrong" in *error.
std::optional<std::vector<ScriptStep>> ParsePlayScript(std::string_view script, std::string* error);
