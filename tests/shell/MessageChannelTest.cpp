// The page-to-shell message channel: who may talk to it, what it accepts, and the opener behind it.
#include "src/lib/AppOrigin.h"
#include "src/lib/MessageChannel.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace karvaleescapedesktop_lib {
namespace {

// The sender for tests that are not about origin. It lies on the app origin, so a failed reply in
// those tests comes from the message itself.
constexpr const char* kPage = "karvale://localhost/index.html";

// Takes the desktop's place behind the opener. Both methods record the URI and report success, so
// a failed reply must come from a check made before the launcher was called.
class RecordingLauncher : public Opener::Launcher {
  public:
    bool LaunchUri(const std::string& uri, std::string*) override {
        launched.push_back(uri);
        return true;
    }
    bool ShowItem(const std::string& fileUri, std::string*) override {
        shown.push_back(fileUri);
        return true;
    }
    std::vector<std::string> launched;
    std::vector<std::string> shown;
};

// A home folder of the test's own for reveals: a file, a folder, hidden ones, links into and out
// of them, and a pipe.
class FakeHome {
  public:
    FakeHome() {
        char pattern[] = "/tmp/kv-opener-home-XXXXXX";
        path = mkdtemp(pattern);
        std::filesystem::create_directories(path + "/Documents/notes");
        std::ofstream(path + "/Documents/letter.txt") << "x";
        std::filesystem::create_directories(path + "/.ssh");
        std::ofstream(path + "/.ssh/id_rsa") << "x";
        std::ofstream(path + "/.profile") << "x";
        std::filesystem::create_directories(path + "/Music/.cache");
        std::ofstream(path + "/Music/.cache/list") << "x";
        std::filesystem::create_symlink("/etc/passwd", path + "/passwd-link");
        std::filesystem::create_symlink(path + "/.ssh/id_rsa", path + "/key-link");
        std::filesystem::create_symlink(path + "/Documents/letter.txt", path + "/letter-link");
        mkfifo((path + "/pipe").c_str(), 0600);
    }
    ~FakeHome() { std::filesystem::remove_all(path); }
    std::string path;
};

class MessageChannelTest : public ::testing::Test {
  protected:
    AppDescription description = BuildDefaultDescription();
    RecordingLauncher launcher;
    FakeHome home;
    int64_t now = 10'000'000;
    std::vector<std::string> logged;
    LaunchGate gate{[this] { return now; }, [this](const std::string& line) { logged.push_back(line); }};
    Opener opener{launcher, description.PermissionsFor("main")->openerSchemes, gate, home.path};
    MessageChannel channel{*description.PermissionsFor("main"), opener};

    MessageChannel::Reply Send(const std::string& command, const char* arg, const std::string& value) {
        return channel.Handle(kPage, nlohmann::json{{"cmd", command}, {"args", {{arg, value}}}}.dump());
    }
    MessageChannel::Reply OpenNow(const std::string& url) {
        return Send("plugin:opener|open_url", "url", url);
    }
    // As the player asks: a click, the request a moment later, the previous launch long gone.
    MessageChannel::Reply Open(const std::string& url) {
        now += 5'000'000;
        gate.NoteUserInput();
        now += 100'000;
        return OpenNow(url);
    }
    MessageChannel::Reply Reveal(const std::string& path) {
        now += 5'000'000;
        gate.NoteUserInput();
        return Send("plugin:opener|reveal_item_in_dir", "path", path);
    }
};

TEST_F(MessageChannelTest, GreetAnswersWithOneLineStartingHello) {
    const auto reply = channel.Handle(kPage, R"({"cmd":"greet","args":{"name":"Mirel"}})");
    ASSERT_TRUE(reply.ok) << reply.value;
    // The reply value is itself JSON text, so a string result has to be parsed before it can be
    // compared.
    const std::string text = nlohmann::json::parse(reply.value).get<std::string>();
    // A backward search from position 0 can only match at index 0, which makes this a prefix test.
    EXPECT_EQ(text.rfind("Hello, Mirel", 0), 0u) << text;

    // In the raw string \n stays two characters, so the message is valid JSON and only the decoded
    // name holds a line break. The sender is a deeper page, which shows that the path plays no
    // part in the origin check.
    const auto multiLine = channel.Handle("karvale://localhost/karvaleescape/index.html",
                                          R"({"cmd":"greet","args":{"name":"a\nb"}})");
    ASSERT_TRUE(multiLine.ok);
    EXPECT_EQ(nlohmann::json::parse(multiLine.value).get<std::string>().find('\n'), std::string::npos);
}

TEST_F(MessageChannelTest, RefusesSendersOffTheAppOrigin) {
    // The entries stray from the app origin in scheme, host, port, user part or missing authority.
    // about:blank is refused here although a frame may show it: being displayable does not give a
    // page the right to send messages.
    for (const char* sender :
         {"https://example.com/", "http://localhost/index.html", "karvale://evil/index.html",
          "karvale://localhost:8080/index.html", "karvale://user@localhost/index.html", "file:///index.html",
          "about:blank", "", "karvale:/index.html"}) {
        const auto reply = channel.Handle(sender, R"({"cmd":"greet","args":{"name":"x"}})");
        EXPECT_FALSE(reply.ok) << sender;
        // The greeting is well formed, so the word "refused" ties the failure to the sender.
        EXPECT_NE(reply.value.find("refused"), std::string::npos) << sender;
    }
}

TEST_F(MessageChannelTest, MalformedMessagesGetAnErrorReply) {
    // An array rather than a pointer, so that sizeof counts the bytes after the embedded zero. A
    // string built from the bare pointer would end at "gr".
    static constexpr char kRawZero[] = "{\"cmd\":\"gr\0eet\"}";
    // A valid greeting apart from its length, so only a size limit can turn it down.
    const std::string tooLarge = R"({"cmd":"greet","args":{"name":")" + std::string(70000, 'a') + "\"}}";
    for (const std::string& message :
         {std::string(""), std::string("not json"), std::string("[]"), std::string("\"greet\""),
          std::string("{}"), std::string(R"({"cmd":1})"), std::string(R"({"cmd":"greet"})"),
          std::string(R"({"cmd":"greet","args":[]})"), std::string(R"({"cmd":"greet","args":{"name":5}})"),
          std::string(R"({"cmd":"shutdown","args":{}})"),
          std::string(R"({"cmd":"greet","args":{"name":"x"})"),
          // A raw zero byte inside a JSON string (valid JSON otherwise), and an escaped one that
          // parses but names no command.
          std::string(kRawZero, sizeof kRawZero - 1), std::string(R"({"cmd":"gr\u0000eet"})"), tooLarge}) {
        const auto reply = channel.Handle(kPage, message);
        // The message is cut to 80 characters to keep the 70000-letter case from flooding the test
        // output.
        EXPECT_FALSE(reply.ok) << message.substr(0, 80);
        EXPECT_FALSE(reply.value.empty()) << message.substr(0, 80);
    }
}

TEST_F(MessageChannelTest, OpenerPassesOnlyTheFourSchemes) {
    for (const char* url : {"https://example.com/page?q=1", "http://example.com",
                            "mailto:someone@example.com", "tel:+15551234567"}) {
        EXPECT_TRUE(Open(url).ok) << url;
    }
    EXPECT_EQ(launcher.launched.size(), 4u);
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "relative/path.html", "/etc/passwd",
                            "karvale://localhost/index.html", "ftp://example.com/", "data:text/html,hi",
                            "http://", "https://exa mple.com/", "https://example.com/\n--help", "",
                            "smb://host/share", "-https://example.com"}) {
        const auto reply = Open(url);
        EXPECT_FALSE(reply.ok) << url;
        EXPECT_NE(reply.value.find("opener"), std::string::npos) << url << ": " << reply.value;
    }
    // The list is not cleared between the loops, so it must still hold just the four accepted
    // urls.
    EXPECT_EQ(launcher.launched.size(), 4u) << "nothing refused reached the launcher";
}

// What reaches the desktop handler is what was checked: escapes are data, never URL structure.
TEST_F(MessageChannelTest, OpenerLaunchesExactlyWhatItChecked) {
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:help@x?subject=50%25%20off&body=a%26b", "mailto:help@x?subject=50%25%20off&body=a%26b"},
        {"https://example.com/?q=a%26b%3Dc", "https://example.com/?q=a%26b%3Dc"},
        {"https://example.com/?q=50%", "https://example.com/?q=50%"},
        {"htTps://Example.com/a%2Fb", "https://Example.com/a%2Fb"},
        {"TEL:+15551234567", "tel:+15551234567"},
    };
    for (auto [url, expected] : cases) {
        launcher.launched.clear();
        EXPECT_TRUE(Open(url).ok) << url;
        ASSERT_EQ(launcher.launched.size(), 1u) << url;
        EXPECT_EQ(launcher.launched[0], expected);
    }
}

// A mail link carries a message's fields only: a field that makes the mail client attach a file
// is refused however it is cased, encoded or hidden inside another field's value or the address.
TEST_F(MessageChannelTest, MailtoCarriesNoAttachment) {
    for (const char* url :
         {"mailto:a@example.com", "mailto:a@example.com?subject=Hi&body=Tom%20%26%20Jerry",
          "mailto:?to=a@example.com&cc=b@example.com&bcc=c@example.com",
          "mailto:a@example.com?SUBJECT=profile%20attached", "mailto:a@example.com?body=a=b"}) {
        EXPECT_TRUE(Open(url).ok) << url;
    }
    for (const char* url :
         {"mailto:x@example.com?attach=/etc/passwd&attachment=file:///root/.bashrc",
          "mailto:x@example.com?attach=/etc/passwd", "mailto:x@example.com?ATTACHMENT=/etc/passwd",
          "mailto:x@example.com?Attach=%2Fetc%2Fpasswd", "mailto:x@example.com?%61ttach=/etc/passwd",
          "mailto:x@example.com?%2561ttach=/etc/passwd",
          "mailto:x@example.com?subject=a&attach%3D/etc/passwd",
          "mailto:x@example.com?subject=hi%26attach%3D%2Fhome%2Fu%2F.ssh%2Fid_rsa",
          "mailto:x@example.com%3Fattach%3D/etc/passwd",
          "mailto:x@example.com?body=x%26%20attach%20%3D/etc/passwd", "mailto:x@example.com?file=/etc/passwd",
          "mailto:x@example.com?filename=passwd", "mailto:x@example.com?in-reply-to=x",
          "mailto:x@example.com?subject=a;attach=/etc/passwd"}) {
        const auto reply = Open(url);
        EXPECT_FALSE(reply.ok) << url;
        EXPECT_NE(reply.value.find("opener: mailto:"), std::string::npos) << url << ": " << reply.value;
    }
    EXPECT_EQ(launcher.launched.size(), 5u);
}

// The page alone launches nothing: a launch needs the player's click or key press within the
// second before it, uses it up, and comes a second after the previous one at least. A page asking
// in a loop gets one clear error each time, and the log one line a second.
TEST_F(MessageChannelTest, LaunchesNeedThePlayerAndComeOneASecond) {
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(OpenNow("mailto:a@example.com").ok);
    EXPECT_TRUE(launcher.launched.empty()) << "launched with no input";
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(OpenNow("https://example.com/").value, LaunchGate::kRefusal);

    struct Step {
        int64_t afterUs;  // time since the previous step
        bool input;       // a click just before the request
        bool launches;
    };
    const Step steps[] = {
        {2'000'000, true, true},    // clicked, asked at once
        {10'000, false, false},     // the same click again
        {10'000, true, false},      // a new click, but the last launch was 20 ms ago
        {990'000, false, true},     // that click, 0.99 s old, once the second has passed
        {3'000'000, true, true},    // asked...
        {1'200'000, false, false},  // ... and a click 1.2 s old is stale
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        now += steps[i].afterUs;
        if (steps[i].input) gate.NoteUserInput();
        const size_t before = launcher.launched.size();
        OpenNow("https://example.com/" + std::to_string(i));
        EXPECT_EQ(launcher.launched.size() - before, steps[i].launches ? 1u : 0u) << "step " << i;
    }

    // A click, then a burst: one launch, the rest refused.
    now += 5'000'000;
    gate.NoteUserInput();
    const size_t before = launcher.launched.size();
    for (int i = 0; i < 100; ++i) OpenNow("mailto:a@example.com");
    EXPECT_EQ(launcher.launched.size() - before, 1u);
    // A reveal needs the player too, and its refusal then reads as every other reveal refusal
    // (a different one would tell the page that the path could be shown).
    now += 5'000'000;
    const auto reveal = Send("plugin:opener|reveal_item_in_dir", "path", home.path + "/Documents");
    EXPECT_FALSE(reveal.ok);
    EXPECT_EQ(reveal.value, Opener::kRevealRefusal);
    EXPECT_TRUE(launcher.shown.empty());
}

// A reveal shows only what the player could have picked in a file chooser: a file or folder in
// the home folder, not hidden, not a pipe, and not a link that leads out of those. Every refusal
// reads the same, so the answer tells nothing about the host's files.
TEST_F(MessageChannelTest, RevealShowsOnlyThePlayersOwnVisibleFiles) {
    const std::string h = home.path;
    const std::pair<std::string, std::string> shown[] = {
        {h + "/Documents/letter.txt", "file://" + h + "/Documents/letter.txt"},
        {h + "/Documents/notes", "file://" + h + "/Documents/notes"},
        {h + "/Documents/notes/", "file://" + h + "/Documents/notes"},
        {h + "/letter-link", "file://" + h + "/Documents/letter.txt"},
    };
    for (const auto& [path, uri] : shown) {
        launcher.shown.clear();
        EXPECT_TRUE(Reveal(path).ok) << path;
        ASSERT_EQ(launcher.shown.size(), 1u) << path;
        EXPECT_EQ(launcher.shown[0], uri);
    }
    launcher.shown.clear();
    for (const std::string& path : {std::string("/etc/shadow"),
                                    std::string("/etc/passwd"),
                                    std::string("/etc"),
                                    std::string("/no/such/file"),
                                    std::string("/tmp"),
                                    std::string("/"),
                                    h,
                                    h + "/",
                                    h + "/.ssh/id_rsa",
                                    h + "/.ssh",
                                    h + "/.profile",
                                    h + "/Music/.cache/list",
                                    h + "/passwd-link",
                                    h + "/key-link",
                                    h + "/pipe",
                                    h + "/missing.txt",
                                    h + "/Documents/../.profile",
                                    h + "/./Documents/letter.txt",
                                    h + "/Documents/letter.txt/",
                                    std::string("Documents/letter.txt"),
                                    std::string(""),
                                    "file://" + h + "/Documents/letter.txt",
                                    std::string("~/Documents/letter.txt"),
                                    h + "/Documents/letter.txt" + std::string(1, '\0')}) {
        const auto reply = Reveal(path);
        EXPECT_FALSE(reply.ok) << path;
        EXPECT_EQ(reply.value, Opener::kRevealRefusal) << path;
    }
    EXPECT_TRUE(launcher.shown.empty());
}

// Frames show the front page and the game page, nothing else of the app's origin or off it.
TEST(AppOrigin, FramesShowOnlyTheTwoPages) {
    EXPECT_EQ(AppUrl("/index.html"), "karvale://localhost/index.html");
    for (const char* uri :
         {"karvale://localhost/index.html", "karvale://localhost/karvaleescape/index.html?x#y",
          "karvale://localhost/karvaleescape/index.html#scene=03%20Main%20Scene",
          "karvale://localhost/index.html#100%"}) {
        EXPECT_TRUE(IsAllowedFrameUri(uri)) << uri;
    }
    for (const char* uri :
         {"about:blank", "about:srcdoc", "karvale://localhost/", "karvale://localhost/100%",
          "karvale://localhost/a%00b", "karvale://localhost/%FF%FE", "karvale://localhost/karvaleescape/",
          "karvale://localhost/icon.svg", "karvale://localhost/index%2Ehtml",
          "karvale://localhost/karvaleescape/index.html/x", "karvale://localhost//index.html",
          "https://example.com/", "karvale://localhost.example.com/index.html", "blob:karvale://localhost/1",
          "data:text/html,x", "javascript:alert(1)", "about:config", "file:///index.html",
          "karvale://localhost:1/index.html"}) {
        EXPECT_FALSE(IsAllowedFrameUri(uri)) << uri;
    }
}

// The pointer commands reach the window's capture, and only from the app's pages.
TEST_F(MessageChannelTest, PointerCommandsReachTheCaptureAndItsRefusalIsTheReply) {
    struct FakeCapture : PointerControl {
        const char* Mode() const override { return "shell"; }
        bool Capture(std::string* error) override {
            ++captures;
            if (grant) return true;
            *error = "refused: no recent input";
            return false;
        }
        void Release() override { ++releases; }
        bool grant = true;
        int captures = 0, releases = 0;
    } capture;
    const MessageChannel channel{*description.PermissionsFor("main"), opener, &capture};

    const auto mode = channel.Handle(kPage, R"({"cmd":"pointer|mode"})");
    EXPECT_TRUE(mode.ok);
    EXPECT_EQ(mode.value, "\"shell\"");
    EXPECT_EQ(channel.Handle(kPage, R"({"cmd":"pointer|capture"})").value, "true");
    capture.grant = false;
    const auto refused = channel.Handle(kPage, R"({"cmd":"pointer|capture"})");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.value, "refused: no recent input");
    EXPECT_TRUE(channel.Handle(kPage, R"({"cmd":"pointer|release"})").ok);
    EXPECT_FALSE(channel.Handle("https://example.com/", R"({"cmd":"pointer|capture"})").ok);
    EXPECT_FALSE(channel.Handle(kPage, R"({"cmd":"pointer|warp"})").ok);
    EXPECT_EQ(capture.captures, 2);
    EXPECT_EQ(capture.releases, 1);

    // Without a window to capture in, the commands are refused rather than answered.
    const MessageChannel windowless{*description.PermissionsFor("main"), opener};
    EXPECT_FALSE(windowless.Handle(kPage, R"({"cmd":"pointer|mode"})").ok);
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
