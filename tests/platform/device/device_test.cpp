// The device's own route report, and links: only web addresses, handed over as one argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Checks which strings count as web addresses, whether the system has a route to the internet, and
// how a link reaches the browser. The route checks write their own proc and sys trees in a
// temporary directory and point systemHasInternetRoute at them, so the machine's network plays no
// part. Links are tried first with a callback in place of the browser, then with a real child
// process found through PATH, which the test changes and puts back.
TEST(Device, OnlyHttpAndHttpsAddressesCount) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/skins", true},
        {"HTTP://example.com", true},
        {"http://example.com/?q=a&b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false}, // goes to another program whole: no spaces
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebAddress(c.url), c.ok) << c.url;
}

// A route table and interface flags laid out as the kernel shows them.
struct RouteTables : ::testing::Test {
    test::TempDir dir;
    void routes(const std::string& rows) {
        std::filesystem::create_directories(dir.path() / "proc/net");
        std::ofstream(dir.file("proc/net/route"))
            << "Iface\tDestination\tGateway "
               "\tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
            << rows;
    }
    void interface(const std::string& name, const std::string& flags) {
        std::filesystem::create_directories(dir.path() / "sys/class/net" / name);
        std::ofstream(dir.file("sys/class/net/" + name + "/flags")) << flags << "\n";
    }
    bool reachable() { return systemHasInternetRoute(dir.file("proc"), dir.file("sys")); }
};

TEST_F(RouteTables, AnInterfaceThatIsUpWithTheDefaultRoute) {
    // The row starts after the interface name, so one string serves both eth0 and lo. Zero
    // destination and mask make it the default route, and the lowest bit of the flags, set in 0003
    // and clear in 0002, says that the route is up.
    const std::string defaultVia = "\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string localNet = "\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    struct Case {
        const char* why;
        std::string rows;
        const char* flags; // of eth0
        bool reachable;
    } cases[] = {
        {"default route on an interface that is up", "eth0" + defaultVia, "0x1003", true},
        {"the interface is down", "eth0" + defaultVia, "0x1002", false},
        {"only a local network, no default route", "eth0" + localNet, "0x1003", false},
        {"loopback does not count", "lo" + defaultVia, "0x1003", false},
        {"the route is not up", "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
         "0x1003", false},
        {"no table at all", "", "0x1003", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The table of the previous case has to go, or the case without rows would read that one
        // instead of finding none.
        std::filesystem::remove_all(dir.path() / "proc");
        if (!c.rows.empty())
            routes(c.rows);
        interface("eth0", c.flags);
        // Loopback is up, as the lowest bit of 0x9 is set, so its case is unreachable for being
        // loopback and not for being down.
        interface("lo", "0x9");
        EXPECT_EQ(reachable(), c.reachable);
    }
}

TEST(Device, LinksGoToTheBrowserOnlyWhenTheyAreWebAddresses) {
    Log log;
    log.setEcho(false);
    Device device("pt-BR");
    device.log = &log;
    std::vector<std::string> browser;
    device.browser = [&](const std::string& url) {
        browser.push_back(url);
        return true;
    };
    device.openUrl("https://example.com/bau");
    device.openUrl("file:///etc/passwd");
    EXPECT_EQ(browser, std::vector<std::string>{"https://example.com/bau"});
    EXPECT_TRUE(
        log.contains("warning: link not opened, not an http or https address: file:///etc/passwd"));
}

// The opener is started with an argument vector: a stand-in `xdg-open` first on PATH writes
// what it received, and nothing in the address is run by a shell.
TEST(Device, TheOpenerGetsTheAddressAsOneArgument) {
    test::TempDir dir;
    std::string opener = dir.file("xdg-open");
    std::ofstream(opener)
        << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/received\"\n";
    // A PATH search starts only files with the execute bit, which a file written through a stream
    // lacks.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    // A shell would split the command at & and ; and run $(...), creating the file named ran.
    std::string url = "https://example.com/?a=1&b=$(touch " + dir.file("ran") + ");x='y'";
    bool started = launchBrowser(url);
    // Put back before the assertion, since a failing ASSERT_TRUE leaves the test at once.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The opener's own report: wait for the child to end, then read what it wrote.
    int status = 0;
    // Takes any child in turn; waitpid returns -1 once none is left, which ends the loop.
    while (waitpid(-1, &status, 0) > 0) {
    }
    std::ifstream in(dir.file("received"));
    std::string received((std::istreambuf_iterator<char>(in)), {});
    // The script writes its argument count, a bar and the first argument, so an address split in
    // two would change the 1.
    EXPECT_EQ(received, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.file("ran")));
}

} // namespace
