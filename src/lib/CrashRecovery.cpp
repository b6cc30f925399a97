/*
 * Chooses the response to a web process crash and builds the matching page and log line. OnCrash
 * returns an Action, to be given to both PageHtml and LogLine so that they agree. The time of the
 * last crash is the only state; the two text builders depend on their arguments alone.
 */
#include "src/lib/CrashRecovery.h"

namespace karvaleescapedesktop_lib {
namespace {

// The start URL is the shell's own (karvale://localhost/...); escaped all the same, since it
// lands inside an attribute.
std::string AttributeText(std::string_view text) {
    // A single pass, so ampersands added by escaping are not escaped again. Single quotes pass
    // through, which suits the double-quoted attributes used below.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

CrashRecovery::Action CrashRecovery::OnCrash(int64_t nowUs) {
    // Crashes at 10 s, 50 s and 115 s give a restart, the page only, then a restart; a gap of
    // exactly 60 s also restarts. The initial lastCrash lies far in the past, halved to keep this
    // subtraction from overflowing.
    const bool soonAfterTheLast = nowUs - lastCrash < kQuietUs;
    // Stored for every crash, so the quiet period runs from the latest one, even if it brought no
    // restart.
    lastCrash = nowUs;
    return soonAfterTheLast ? Action::ShowPage : Action::ShowPageAndRestart;
}

std::string CrashRecovery::PageHtml(Action action, std::string_view startUrl) {
    const std::string url = AttributeText(startUrl);
    const bool restart = action == Action::ShowPageAndRestart;
    std::string page =
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>KARVALE ESCAPE</title>\n";
    if (restart) {
        page += "<meta http-equiv=\"refresh\" content=\"" + std::to_string(kRestartSeconds) + ";url=" + url +
                "\">\n";
    }
    page +=
        "<style>html,body{margin:0;height:100%;background:#000;color:#ddd;font:20px sans-serif}"
        "body{display:flex;flex-direction:column;align-items:center;justify-content:center;gap:28px}"
        "a{color:#fff;background:#6b1010;border:1px solid #b33;padding:12px 32px;text-decoration:none;"
        "border-radius:4px}a:hover,a:focus{background:#8e1616}p{margin:0}</style></head>\n<body>\n<p>";
    page += kMessage;
    page += "</p>\n";
    if (restart) page += "<p style=\"font-size:15px;color:#888\">Starting again in a moment.</p>\n";
    // The link is present for both actions; without the timed refresh it is the page's only way
    // back.
    page += "<a id=\"start-again\" href=\"" + url + "\">" + kButton + "</a>\n</body></html>\n";
    return page;
}

std::string CrashRecovery::LogLine(Action action, std::string_view why) {
    std::string line = "karvaleescapedesktop: the web view " + std::string(why);
    if (action == Action::ShowPageAndRestart) {
        line +=
            "; showing the restart page, the game starts again in " + std::to_string(kRestartSeconds) + " s";
    } else {
        // The wording matches kQuietUs at 60 seconds and must change along with it.
        line += " again within a minute; showing the restart page until the player starts again";
    }
    return line;
}

}  // namespace karvaleescapedesktop_lib
