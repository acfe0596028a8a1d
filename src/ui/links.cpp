// The build's link settings (see this folder's CMakeLists.txt).
#include "ui/links.h"

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace links {
// Gives each link its own function, which returns text fixed by a build macro, and opens an
// address through the device. Callers pick a link and pass it to open together with their own
// behaviour.
const std::string& facebook() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the functions below work the same way.
    static const std::string s = TG_LINK_FACEBOOK;
    return s;
}
const std::string& youtube() {
    static const std::string s = TG_LINK_YOUTUBE;
    return s;
}
const std::string& instagram() {
    static const std::string s = TG_LINK_INSTAGRAM;
    return s;
}
const std::string& grupo() {
    static const std::string s = TG_LINK_GRUPO;
    return s;
}
const std::string& baseSkins() {
    static const std::string s = TG_LINK_BASESKINS;
    return s;
}
const std::string& skinBau() {
    static const std::string s = TG_LINK_SKIN_BAU;
    return s;
}
const std::string& skinFruta() {
    static const std::string s = TG_LINK_SKIN_FRUTA;
    return s;
}
const std::string& appSkins() {
    static const std::string s = TG_LINK_APP_SKINS;
    return s;
}

// The behaviour serves only to reach its world's Device. Without that service nothing opens, and
// the caller is not told.
void open(const tg::Behaviour& from, const std::string& url) {
    if (tg::Device* d = from.world().service<tg::Device>())
        d->openUrl(url);
}
} // namespace links
