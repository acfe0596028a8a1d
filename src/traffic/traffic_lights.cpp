// Light groups switch their lanes' barriers and lamps in turn; standalone lights alternate.
#include "traffic/traffic_lights.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"

using namespace tg;

// Runs two independent kinds of light on coroutines. In a group, ChargeStatus loops without end
// and calls Open for the current index, which passes green to one TrafficLight and red to the
// rest; UpdateState then switches the lamps and the barrier together. A standalone Semaforos has
// no loop: Abrir and Fechar each run one phase and start the other as their last step. Its Update
// copies Aberto into the object's tag every frame, so a phase change reaches the tag without the
// routines touching it.
void TrafficLight::UpdateState(States nextState) {
    bool red_ = nextState == States::red;
    // A value that is neither red nor green leaves the lamps and the barrier as they were.
    if (!red_ && nextState != States::green)
        return;
    if (GameObject* g = green.get())
        g->setActive(!red_);
    if (GameObject* r = red.get())
        r->setActive(red_);
    if (BoxCollider* c = collider.get())
        c->setEnabled(red_);
}

void TrafficLights::Start() {
    startRoutine(ChargeStatus());
}

// Every light is set on each call, so an index outside the list turns the whole group red.
void TrafficLights::Open(int index) {
    for (size_t i = 0; i < trafficLights.size(); ++i)
        trafficLights[i].UpdateState(static_cast<int>(i) == index ? States::green : States::red);
}

Routine TrafficLights::ChargeStatus() {
    for (;;) {
        Open(currentTrafficGreen);
        co_await Wait(2);
        canPay = true;
        // The two waits add up to one phase: with time at 10, canPay is false for the first 2
        // seconds and true for the other 8.
        co_await Wait(time - 2);
        canPay = false;
        // An empty group keeps its index at 0.
        if (currentTrafficGreen < static_cast<int>(trafficLights.size()) - 1)
            ++currentTrafficGreen;
        else
            currentTrafficGreen = 0;
    }
}

void Semaforos::Start() {
    // Aberto is a registered field, so its starting value picks the first phase; from then on the
    // routines overwrite it.
    startRoutine(Aberto ? Abrir() : Fechar());
}

// Traffic counts a closed light toward its ceiling by this tag.
void Semaforos::Update() {
    gameObject()->tag = Aberto ? "Semaforo" : "AI";
}

Routine Semaforos::Abrir() {
    if (Light* v = Verde.get())
        v->setEnabled(true);
    if (Light* v = Vermelho.get())
        v->setEnabled(false);
    Aberto = true;
    // With TempoAberto 10 and TempoInicial 4 the first phase lasts 6 seconds. TempoInicial is then
    // zeroed, so later phases, closed ones included, run their full length.
    co_await Wait(TempoAberto - TempoInicial);
    if (TempoInicial != 0)
        TempoInicial = 0;
    startRoutine(Fechar());
}

Routine Semaforos::Fechar() {
    if (Light* v = Verde.get())
        v->setEnabled(false);
    if (Light* v = Vermelho.get())
        v->setEnabled(true);
    Aberto = false;
    co_await Wait(TempoFechado - TempoInicial);
    if (TempoInicial != 0)
        TempoInicial = 0;
    startRoutine(Abrir());
}

void TrafficLights::registerType(Registry& r) {
    r.record<TrafficLight>("TrafficLight")
        .field("collider", &TrafficLight::collider)
        .field("green", &TrafficLight::green)
        .field("red", &TrafficLight::red);
    r.behaviour<TrafficLights>("TrafficLights")
        .field("trafficLights", &TrafficLights::trafficLights)
        .field("time", &TrafficLights::time)
        .field("canPay", &TrafficLights::canPay)
        .operation("Open", &TrafficLights::Open);
}

void Semaforos::registerType(Registry& r) {
    r.behaviour<Semaforos>("Semaforos")
        .field("Aberto", &Semaforos::Aberto)
        .field("TempoInicial", &Semaforos::TempoInicial)
        .field("TempoAberto", &Semaforos::TempoAberto)
        .field("TempoFechado", &Semaforos::TempoFechado)
        .field("Verde", &Semaforos::Verde)
        .field("Vermelho", &Semaforos::Vermelho);
}
