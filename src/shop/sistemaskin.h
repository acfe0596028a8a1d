// Skin from a typed address for this scene only: nothing saved, nothing loaded at start.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace tg {
class InputField;
class Registry;
} // namespace tg

class sistemaskin : public tg::Behaviour {
public:
    std::string url;
    tg::Handle<tg::InputField> inputText;

    void skin();
    tg::Routine CarregarTextura();

    static void registerType(tg::Registry& r);
};
