// Device services.
#include "platform/device/device.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <net/if.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include "platform/core/log.h"
#include "platform/device/currency.h"

// Checks web addresses, looks for a default route in the kernel's tables and starts the desktop's
// link opener; the Device class ties these to currency and number formatting. Device reaches the
// outside through two replaceable functions: refreshReachability copies the answer of
// `reachability` into a flag, and openUrl filters an address, records it and passes it to
// `browser`. Either may be unset.
extern char** environ;

namespace tg {

bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t start = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (start == 0 || url.size() <= start)
        return false;
    // No spaces or control characters: the address goes to another program whole.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f)
            return false;
    char first = url[start];
    return first != '/' && first != '?' && first != '#';
}

namespace {

bool interfaceUp(const std::string& sysRoot, const std::string& name) {
    std::ifstream f(sysRoot + "/class/net/" + name + "/flags");
    std::string text;
    if (!(f >> text))
        return false;
    // Base 16 accepts the leading "0x": "0x1003" has the up bit without the loopback bit and
    // passes, while "0x9" has both and fails.
    unsigned long flags = std::strtoul(text.c_str(), nullptr, 16);
    return (flags & IFF_UP) && !(flags & IFF_LOOPBACK);
}

} // namespace

bool systemHasInternetRoute(const std::string& procRoot, const std::string& sysRoot) {
    // Iface Destination Gateway Flags ... : destination 0 with the route's "up" flag is the
    // default.
    std::ifstream routes(procRoot + "/net/route");
    std::string line;
    std::getline(routes, line); // the header
    // An unreadable table yields no lines, so the answer is false.
    while (std::getline(routes, line)) {
        std::istringstream in(line);
        std::string iface, destination, gateway, flagsText;
        if (!(in >> iface >> destination >> gateway >> flagsText))
            continue;
        unsigned long flags = std::strtoul(flagsText.c_str(), nullptr, 16);
        constexpr unsigned long kRouteUp = 0x1;
        if (iface == "lo" || destination != "00000000" || !(flags & kRouteUp))
            continue;
        if (interfaceUp(sysRoot, iface))
            return true;
    }
    return false;
}

bool launchBrowser(const std::string& url) {
    // Openers still running from earlier links; each is collected once it has ended.
    static std::vector<pid_t> openers;
    // waitpid gives 0 only while the child still runs; an ended one is reaped by this very call,
    // and an error drops the entry too.
    std::erase_if(openers, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Success means the opener was started, not that a page was shown.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    openers.push_back(pid);
    return true;
}

Device::Device(std::string culture)
    : currency_(std::make_unique<CurrencyFormatter>(std::move(culture))) {}

Device::~Device() = default;

const std::string& Device::culture() const {
    return currency_->culture();
}

std::string Device::formatCurrency(double value) const {
    return currency_->format(value);
}

void Device::refreshReachability() {
    if (reachability)
        internetReachable = reachability();
}

void Device::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        if (log)
            log->warn("link not opened, not an http or https address: " + url);
        return;
    }
    // Recorded before the launch, so openedUrls also holds addresses that were only logged or
    // whose launch failed.
    opened_.push_back(url);
    if (!browser) {
        if (log)
            log->info("open " + url);
        return;
    }
    if (!browser(url) && log)
        log->warn("could not start xdg-open for " + url);
}

std::string Device::formatNumber(float value) const {
    return plainNumber(value, culture());
}

} // namespace tg
