#pragma once

#include <string>
#include <string_view>

// Text from a file, a map or the command line as a message may quote it: every byte that is not
// printable text (a control character, DEL, a C1 control, a byte that is not part of UTF-8) is
// written as an escape ("\x1b", "\r", "\n", "\t"), so that no message can move the cursor, clear
// the screen or retitle the player's terminal. Printable UTF-8 ("Ærøskøbing.tmj") stays as it is.
std::string printableText(std::string_view text);
