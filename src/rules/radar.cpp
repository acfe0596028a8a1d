// Speed camera on the player's truck: measure, clear the display after 4 s, fine above the limit.
#include "rules/radar.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/ui/text.h"
#include "rules/fine_notice.h"
#include "state/data_game.h"

using namespace tg;

// Takes one speed reading as a tagged collider enters and uses it for both the display and the
// fine. velocidadi is the shared state: Radair writes it, Multa compares it with the limit, Update
// formats it into the display, and Rad overwrites it later. Radair must therefore run before
// Multa, which would otherwise judge an older reading.
std::string formatRadarSpeed(float kmh) {
    double whole = std::round(static_cast<double>(kmh));
    // Infinity and NaN have no integer value, so they leave here before the cast.
    if (whole == 0 || !std::isfinite(whole))
        return "";
    return std::to_string(static_cast<long long>(whole));
}

void Radar::Start() {
    motoca = world().findWithTag("Player");
}

void Radar::Update() {
    if (Text* t = velocidade.get())
        t->setText(formatRadarSpeed(velocidadi));
}

VehicleController* Radar::measured() const {
    GameObject* g = motoca.get();
    return g ? g->getComponent<VehicleController>() : nullptr;
}

void Radar::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != Tag)
        return;
    // Without the player's truck there is nothing to measure: the pass is ignored whole.
    if (!measured())
        return;
    Radair();
    // Rad waits before it touches velocidadi, so the reading is still there for Multa on the next
    // line.
    startRoutine(Rad());
    Multa();
}

void Radar::Radair() {
    if (VehicleController* vc = measured())
        velocidadi = vc->currentSpeed();
}

void Radar::Multa() {
    // Strictly above: at a limit of 80, exactly 80 passes free, while 80.4 is fined although the
    // display rounds it to 80.
    if (velocidadi > Limite) {
        startRoutine(Radi());
        log().info("Multado");
        DataGame::Result -= 520;
    }
}

Routine Radar::Radi() {
    return ShowFineNotice(Multaa, 4);
}

Routine Radar::Rad() {
    co_await Wait(4);
    velocidadi = static_cast<float>(vazio);
}

void Radar::registerType(Registry& r) {
    r.behaviour<Radar>("Radar")
        .field("velocidade", &Radar::velocidade)
        .field("Tag", &Radar::Tag)
        .field("motoca", &Radar::motoca)
        .field("Limite", &Radar::Limite)
        .field("velocidadi", &Radar::velocidadi)
        .field("Multaa", &Radar::Multaa)
        .field("vazio", &Radar::vazio)
        .operation("Radair", &Radar::Radair)
        .operation("Multa", &Radar::Multa);
}
