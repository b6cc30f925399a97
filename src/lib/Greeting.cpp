/*
 * Builds the greeting byte by byte, so "\r\n" in a name becomes two spaces and an empty name gives
 * "Hello, !".
 */
#include "src/lib/Greeting.h"

namespace karvaleescapedesktop_lib {

std::string Greet(std::string_view name) {
    std::string line = "Hello, ";
    for (char c : name) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += "! You've been greeted from the KARVALE ESCAPE shell.";
    return line;
}

}  // namespace karvaleescapedesktop_lib
