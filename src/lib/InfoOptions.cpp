#include "src/lib/InfoOptions.h"

#include <cstdio>

namespace karvaleescapedesktop_lib {

std::optional<InfoOption> FindInfoOption(std::span<const char* const> args) {
    for (const char* arg : args) {
        const std::string_view value = arg != nullptr ? arg : "";
        if (value == "--help") return InfoOption::Help;
        if (value == "--version") return InfoOption::Version;
    }
    return std::nullopt;
}

std::string InfoOptionText(InfoOption option, const AppDescription& description) {
    const std::string version = description.productName + " " + description.version + "\n";
    if (option == InfoOption::Version) return version;
    return version + "A single-player, first-person horror escape game.\n\n" +
           "Usage: " + description.packageName + " [--help | --version]\n\n" +
           "Opens the game window. The game has no options: every other argument is ignored.\n"
           "  --help     print this text and exit\n"
           "  --version  print the version and exit\n";
}

bool AnswerInfoOption(int argc, const char* const* argv) {
    if (argc < 2) return false;
    const std::optional<InfoOption> option = FindInfoOption({argv + 1, static_cast<size_t>(argc - 1)});
    if (!option) return false;
    std::fputs(InfoOptionText(*option, BuildDefaultDescription()).c_str(), stdout);
    std::fflush(stdout);
    return true;
}

}  // namespace karvaleescapedesktop_lib
