// The desktop side of the opener: revealing an item never holds up the caller (the GTK thread)
// while the session bus or the file manager is slow to answer.
#include "src/lib/GioLauncher.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace karvaleescapedesktop_lib {
namespace {

// A session bus address whose peer takes connections and never answers the handshake.
class SilentBus {
  public:
    SilentBus() {
        path = testing::TempDir() + "silent-bus-" + std::to_string(getpid());
        unlink(path.c_str());
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (socket >= 0 && bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(socket, 4) == 0)
            setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    }
    ~SilentBus() {
        if (socket >= 0) close(socket);  // a blocked caller fails its handshake and moves on
        unlink(path.c_str());
    }

  private:
    std::string path;
    int socket = -1;
};

TEST(GioLauncher, RevealReturnsWithoutWaitingForTheBus) {
    SilentBus bus;
    GioLauncher launcher;
    std::string error;
    auto reveal = std::async(std::launch::async, [&] { return launcher.ShowItem("file:///tmp", &error); });
    const bool returned = reveal.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "ShowItem waited for a bus that never answers";
    if (returned) {
        EXPECT_TRUE(reveal.get()) << error;
    }
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
