// The two arguments that answer on standard output without opening a window: --help and
// --version. The game has no options of its own; every other argument is ignored, as before.
#pragma once

#include "src/lib/AppDescription.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

enum class InfoOption { Help, Version };

// The first --help or --version among the arguments (program name excluded), if any.
std::optional<InfoOption> FindInfoOption(std::span<const char* const> args);

std::string InfoOptionText(InfoOption option, const AppDescription& description);

// Prints the answer and returns true when an info option is present; the caller then exits 0.
// The description is built only in that case, so a normal start still builds it on its own thread.
bool AnswerInfoOption(int argc, const char* const* argv);

}  // namespace karvaleescapedesktop_lib
