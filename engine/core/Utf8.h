#pragma once
// Checks and repairs for text that comes from outside the game (files, the
// command line, scenario files), so nothing further in can choke on it: the
// JSON writer throws on bytes that are not UTF-8, and a raw control character
// in a log line can rewrite the reader's terminal.
#include <string>
#include <string_view>

namespace engine {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// The text with every byte that is not part of a valid sequence replaced by
// U+FFFD; valid text comes back unchanged.
std::string ToValidUtf8(std::string_view s);

// For quoting outside text in a log line: control characters (C0, DEL and C1)
// become \n, \t, \r or \xNN, a backslash becomes \\, and bytes that are not
// valid UTF-8 become \xNN. Printable text, Unicode included, stays as it is.
std::string EscapeForLog(std::string_view s);

}  // namespace engine
