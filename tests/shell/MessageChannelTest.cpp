// The page-to-shell message channel: who may talk to it, what it accepts, and the opener behind it.
#include "src/lib/AppOrigin.h"
#include "src/lib/MessageChannel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace karvaleescapedesktop_lib {
namespace {

constexpr const char* kPage = "karvale://localhost/index.html";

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

class MessageChannelTest : public ::testing::Test {
  protected:
    AppDescription description = BuildDefaultDescription();
    RecordingLauncher launcher;
    Opener opener{launcher, description.PermissionsFor("main")->openerSchemes};
    MessageChannel channel{*description.PermissionsFor("main"), opener};

    MessageChannel::Reply Open(const std::string& url) {
        return channel.Handle(
            kPage, nlohmann::json{{"cmd", "plugin:opener|open_url"}, {"args", {{"url", url}}}}.dump());
    }
};

TEST_F(MessageChannelTest, GreetAnswersWithOneLineStartingHello) {
    const auto reply = channel.Handle(kPage, R"({"cmd":"greet","args":{"name":"Mirel"}})");
    ASSERT_TRUE(reply.ok) << reply.value;
    const std::string text = nlohmann::json::parse(reply.value).get<std::string>();
    EXPECT_EQ(text.rfind("Hello, Mirel", 0), 0u) << text;

    const auto multiLine = channel.Handle("karvale://localhost/karvaleescape/index.html",
                                          R"({"cmd":"greet","args":{"name":"a\nb"}})");
    ASSERT_TRUE(multiLine.ok);
    EXPECT_EQ(nlohmann::json::parse(multiLine.value).get<std::string>().find('\n'), std::string::npos);
}

TEST_F(MessageChannelTest, RefusesSendersOffTheAppOrigin) {
    for (const char* sender :
         {"https://example.com/", "http://localhost/index.html", "karvale://evil/index.html",
          "karvale://localhost:8080/index.html", "karvale://user@localhost/index.html", "file:///index.html",
          "about:blank", "", "karvale:/index.html"}) {
        const auto reply = channel.Handle(sender, R"({"cmd":"greet","args":{"name":"x"}})");
        EXPECT_FALSE(reply.ok) << sender;
        EXPECT_NE(reply.value.find("refused"), std::string::npos) << sender;
    }
}

TEST_F(MessageChannelTest, MalformedMessagesGetAnErrorReply) {
    static constexpr char kRawZero[] = "{\"cmd\":\"gr\0eet\"}";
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
    EXPECT_EQ(launcher.launched.size(), 4u) << "nothing refused reached the launcher";
}

// What reaches the desktop handler is what was checked: escapes are data, never URL structure.
TEST_F(MessageChannelTest, OpenerLaunchesExactlyWhatItChecked) {
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:help@x?subject=hi%26attach%3D%2Fhome%2Fu%2F.ssh%2Fid_rsa",
         "mailto:help@x?subject=hi%26attach%3D%2Fhome%2Fu%2F.ssh%2Fid_rsa"},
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

TEST_F(MessageChannelTest, RevealNeedsAnExistingAbsolutePath) {
    auto reveal = [this](const std::string& path) {
        return channel.Handle(
            kPage,
            nlohmann::json{{"cmd", "plugin:opener|reveal_item_in_dir"}, {"args", {{"path", path}}}}.dump());
    };
    EXPECT_TRUE(reveal("/tmp").ok);
    ASSERT_EQ(launcher.shown.size(), 1u);
    EXPECT_EQ(launcher.shown[0], "file:///tmp");
    for (const char* path : {"/no/such/file/here", "tmp", "", "file:///tmp", "~/x"}) {
        EXPECT_FALSE(reveal(path).ok) << path;
    }
    EXPECT_EQ(launcher.shown.size(), 1u);
}

TEST(AppOrigin, FramesStayOnTheAppOrigin) {
    EXPECT_EQ(AppUrl("/index.html"), "karvale://localhost/index.html");
    for (const char* uri :
         {"karvale://localhost/index.html", "karvale://localhost/karvaleescape/index.html?x#y", "about:blank",
          "about:srcdoc", "karvale://localhost/100%", "karvale://localhost/index.html#100%",
          "karvale://localhost/a%00b", "karvale://localhost/%FF%FE"}) {
        EXPECT_TRUE(IsAllowedFrameUri(uri)) << uri;
    }
    for (const char* uri :
         {"https://example.com/", "karvale://localhost.example.com/", "blob:karvale://localhost/1",
          "data:text/html,x", "javascript:alert(1)", "about:config", "file:///"}) {
        EXPECT_FALSE(IsAllowedFrameUri(uri)) << uri;
    }
}

// The pointer commands reach the window's capture, and only from the app's pages.
TEST(MessageChannelPointerTest, CommandsReachTheCaptureAndItsRefusalIsTheReply) {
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
    const AppDescription description = BuildDefaultDescription();
    RecordingLauncher launcher;
    Opener opener{launcher, description.PermissionsFor("main")->openerSchemes};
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
