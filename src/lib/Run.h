// The shell's start-up: build the application description on a thread of its own, then run the
// window until it closes.
//
// Exit paths: the description builder throws -> one line on standard error and exit status 101;
// the start-up thread cannot be created, or the window cannot be opened -> a fatal message and
// abort(). A closed window returns normally (status 0).
#pragma once

#include "src/lib/AppDescription.h"
#include "src/lib/Shell.h"

#include <optional>
#include <string>

namespace karvaleescapedesktop_lib {

void run();

// `run` with a chosen description builder and options (tests).
void RunWith(const DescriptionBuilder& builder, const ShellOptions& options);

// Runs `builder` on a new thread with an 8 MiB stack and joins it. Returns nothing, with the
// reason in *panic, when the builder throws. Aborts if the thread cannot be created.
std::optional<AppDescription> BuildDescriptionOnStartupThread(const DescriptionBuilder& builder,
                                                              std::string* panic);

}  // namespace karvaleescapedesktop_lib
