#pragma once

#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

// The shell's one native command `greet`: a single-line greeting for `name`. Line breaks in the
// name are replaced by spaces so the answer stays one line.
std::string Greet(std::string_view name);

}  // namespace karvaleescapedesktop_lib
