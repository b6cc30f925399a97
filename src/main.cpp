/*
 * Hands control to the library's run and exits with 0 once it returns.
 */
#include "src/lib/Run.h"

namespace karvaleescapedesktop {

int main() {
    karvaleescapedesktop_lib::run();
    return 0;
}

}  // namespace karvaleescapedesktop

int main() {
    return karvaleescapedesktop::main();
}
