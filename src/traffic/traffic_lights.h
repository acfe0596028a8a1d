// Light groups at crossings (one green at a time) and standalone lights on their own timer.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {
class BoxCollider;
class Light;
class Registry;
} // namespace tg

enum class States { green = 0, red = 1 };

// One light of a group: its lane barrier and the two lamps it shows.
struct TrafficLight {
    tg::Handle<tg::BoxCollider> collider; // on only while red, so traffic rays stop at it
    tg::Handle<tg::GameObject> green;
    tg::Handle<tg::GameObject> red;

    void UpdateState(States nextState);
};

class TrafficLights : public tg::Behaviour {
public:
    std::vector<TrafficLight> trafficLights; // in turn order
    float time = 0;                          // one green phase, seconds
    bool canPay = false;                     // the later part of each green phase

    void Start() override;

    void Open(int index);
    int greenIndex() const { return currentTrafficGreen; }

    static void registerType(tg::Registry& r);

private:
    tg::Routine ChargeStatus();
    int currentTrafficGreen = 0;
};

class Semaforos : public tg::Behaviour {
public:
    bool Aberto = false;
    int TempoInicial = 0; // taken off the first phase only
    int TempoAberto = 0;
    int TempoFechado = 0;
    tg::Handle<tg::Light> Verde;
    tg::Handle<tg::Light> Vermelho;

    void Start() override;
    void Update() override;

    static void registerType(tg::Registry& r);

private:
    tg::Routine Abrir();
    tg::Routine Fechar();
};
