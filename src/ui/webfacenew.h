// Link buttons to the maker's pages, video channel, photo account, chat group and skins folder.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class Webfacenew : public tg::Behaviour {
public:
    void FACEBOOK();
    void YOUTUBE();
    void INSTAGRAM();
    void GPWHATS();
    void BASESKINS();

    static void registerType(tg::Registry& r);
};
