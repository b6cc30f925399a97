/*
 * Lets an information option end the program with status 0, otherwise runs the application; the
 * global main only forwards.
 */
#include "src/lib/InfoOptions.h"
#include "src/lib/Run.h"

namespace karvaleescapedesktop {

int main(int argc, char** argv) {
    if (karvaleescapedesktop_lib::AnswerInfoOption(argc, argv)) return 0;
    karvaleescapedesktop_lib::run();
    return 0;
}

}  // namespace karvaleescapedesktop

int main(int argc, char** argv) {
    return karvaleescapedesktop::main(argc, argv);
}
