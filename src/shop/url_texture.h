// Skin from a typed address, remembered in the truck record and downloaded again at every start.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace tg {
class InputField;
class Registry;
} // namespace tg

class Caminhão;

class URL_texture : public tg::Behaviour {
public:
    std::string url;
    tg::Handle<tg::InputField> inputText;
    tg::Handle<Caminhão> ScriptCaminhão;
    std::string UrlSave;

    void Start() override;
    void skin();
    tg::Routine CarregarTextura();

    static void registerType(tg::Registry& r);
};
