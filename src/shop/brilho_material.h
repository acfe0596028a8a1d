// One slider tied to the metallic or the gloss value of one paint material.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class Material;
class Registry;
class Slider;
} // namespace tg

class BrilhoMaterial : public tg::Behaviour {
public:
    std::shared_ptr<tg::Material> material;
    float value = 0;
    tg::Handle<tg::Slider> slider;

    void Start() override;
    // The slider's change events; both read the slider itself, not the argument.
    void SetValue(float ignored);
    void ValueBrilho(float ignored);

    static void registerType(tg::Registry& r);

private:
    void aplicar(const char* property);
};
