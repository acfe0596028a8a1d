// The addresses the link buttons open: settings of the build, one per kind of page.
#pragma once
#include <string>

namespace tg {
class Behaviour;
}

namespace links {
const std::string& facebook();
const std::string& youtube();
const std::string& instagram();
const std::string& grupo(); // the players' chat group
const std::string& baseSkins();
const std::string& skinBau();
const std::string& skinFruta();
const std::string& appSkins();
// Hands `url` to the device of the behaviour's world.
void open(const tg::Behaviour& from, const std::string& url);
} // namespace links
