// Device services.
#include "platform/device/device.h"

#include "platform/device/currency.h"

namespace tg {

Device::Device(std::string culture) : currency_(std::make_unique<CurrencyFormatter>(std::move(culture))) {}

Device::~Device() = default;

const std::string& Device::culture() const { return currency_->culture(); }

std::string Device::formatCurrency(double value) const { return currency_->format(value); }

void Device::openUrl(const std::string& url) { opened_.push_back(url); }

} // namespace tg
