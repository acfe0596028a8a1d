// Device services: culture and currency, reachability, web links, screen width.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tg {

class CurrencyFormatter;

class Device {
public:
    explicit Device(std::string culture);
    ~Device();

    const std::string& culture() const;
    // "{0:C0}": the culture's currency with no decimals.
    std::string formatCurrency(double value) const;

    // The network and the browser lie outside the machine: tests steer these.
    bool internetReachable = true;
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    int screenWidth = 1280;
    int screenHeight = 720;

private:
    std::unique_ptr<CurrencyFormatter> currency_;
    std::vector<std::string> opened_;
};

} // namespace tg
