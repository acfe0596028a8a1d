// Device services: culture and currency, reachability, web links, screen width.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tg {

class CurrencyFormatter;
class Log;

// Whether an address may go to the browser: http and https only, with a host.
bool isWebAddress(const std::string& url);

// The desktop's own report of a route to the internet, from the kernel's tables in `procRoot`
// ("/proc" and "/sys" normally): an interface other than loopback that is up and carries the
// default route. Nothing is sent on the network.
bool systemHasInternetRoute(const std::string& procRoot = "/proc",
                            const std::string& sysRoot = "/sys");

// Starts `xdg-open URL` with an argument vector (no shell) and does not wait for it;
// false when it could not be started.
bool launchBrowser(const std::string& url);

class Device {
public:
    explicit Device(std::string culture);
    ~Device();

    const std::string& culture() const;
    // "{0:C0}": the culture's currency with no decimals.
    std::string formatCurrency(double value) const;
    // A float as plain text in the culture: no symbol, no grouping.
    std::string formatNumber(float value) const;

    // The network and the browser lie outside the machine: tests steer these.
    // `internetReachable` is what the game reads; `refreshReachability` asks `reachability`
    // (the desktop's route table in a real run; unset in tests, so the flag stays as set).
    bool internetReachable = true;
    std::function<bool()> reachability;
    void refreshReachability();

    // Hands an http or https address to `browser` (the system's one in a window run); with no
    // browser the address is only logged. Other addresses are logged and dropped.
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    std::function<bool(const std::string&)> browser;
    Log* log = nullptr;

    int screenWidth = 1280;
    int screenHeight = 720;

private:
    std::unique_ptr<CurrencyFormatter> currency_;
    std::vector<std::string> opened_;
};

} // namespace tg
