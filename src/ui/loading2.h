// The loading screen: loads a scene in the background or after a fixed time, with a bar and a
// label.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Image;
class Registry;
class Text;
} // namespace tg

enum class TipoCarreg { Carregamento = 0, TempoFixo = 1 };

class Loading2 : public tg::Behaviour {
public:
    std::string cenaACarregar;
    float TempoFixoSeg = 5;
    TipoCarreg TipoDeCarregamento = TipoCarreg::Carregamento;
    tg::Handle<tg::Image> barraDeCarregamento;
    tg::Handle<tg::Text> TextoProgresso;

    void Start() override;
    void Update() override;
    tg::Routine CenaDeCarregamento(std::string cena);
    tg::Routine TempoFixo(std::string cena);

    int progress() const { return progresso; }
    static void registerType(tg::Registry& r);

private:
    int progresso = 0;
    std::string textoOriginal;
};
