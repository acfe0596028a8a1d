// Loading screen: real progress of a background load, or progress against the clock.
#include "ui/loading2.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace tg;

void Loading2::Start() {
    if (TipoDeCarregamento == TipoCarreg::TempoFixo)
        startRoutine(TempoFixo(cenaACarregar));
    else if (TipoDeCarregamento == TipoCarreg::Carregamento)
        startRoutine(CenaDeCarregamento(cenaACarregar));
    if (Text* label = TextoProgresso.get())
        textoOriginal = label->text();
    if (Image* bar = barraDeCarregamento.get()) {
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillOrigin = Image::FillOrigin::Left;
    }
}

Routine Loading2::CenaDeCarregamento(std::string cena) {
    SceneManager* scenes = world().service<SceneManager>();
    if (!scenes)
        co_return;
    // The load switches scenes by itself when ready, and this screen goes with the old scene.
    std::shared_ptr<const SceneLoad> load = scenes->loadSceneAsync(cena);
    while (!load->isDone) {
        progresso = static_cast<int>(load->progress * 100);
        co_await NextFrame();
    }
}

Routine Loading2::TempoFixo(std::string cena) {
    co_await Wait(TempoFixoSeg);
    if (SceneManager* scenes = world().service<SceneManager>())
        scenes->loadScene(cena);
}

void Loading2::Update() {
    if (TipoDeCarregamento == TipoCarreg::TempoFixo) {
        // The clock since the application started, so a late screen is full at once.
        double share = std::clamp(time().time / TempoFixoSeg, 0.0, 1.0);
        progresso = static_cast<int>(share * 100);
    }
    if (Text* label = TextoProgresso.get())
        label->setText(textoOriginal + " " + std::to_string(progresso) + "%");
    if (Image* bar = barraDeCarregamento.get())
        bar->setFillAmount(progresso / 100.0f);
}

void Loading2::registerType(Registry& r) {
    r.behaviour<Loading2>("Loading2")
        .field("cenaACarregar", &Loading2::cenaACarregar)
        .field("TempoFixoSeg", &Loading2::TempoFixoSeg, Range{0.001f, 1e6f}) // positive: it divides
        .field("TipoDeCarregamento", &Loading2::TipoDeCarregamento)
        .field("barraDeCarregamento", &Loading2::barraDeCarregamento)
        .field("TextoProgresso", &Loading2::TextoProgresso);
}
