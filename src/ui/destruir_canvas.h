// A panel shown only the first time its scene is entered on the device, with a close button.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Button;
class CanvasGroup;
class Registry;
} // namespace tg

class DestruirCanvas : public tg::Behaviour {
public:
    void Start() override;

    static void registerType(tg::Registry& r);

private:
    tg::Handle<tg::CanvasGroup> painel;
    tg::Handle<tg::Button> fechar;
    std::string chave;
};
