// Speed camera on whichever vehicle controller it finds first, looked up again while it has none.
#include "rules/radar2.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/vehicle_controller.h"
#include "rules/fine_notice.h"
#include "state/data_game.h"

using namespace tg;

void Radar2::Start() {
    Bus = world().findObjectOfType<VehicleController>();
}

void Radar2::LateUpdate() {
    if (!Bus)
        Bus = world().findObjectOfType<VehicleController>();
}

void Radar2::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != Tag)
        return;
    // Until the late-frame look-up finds a vehicle, passes are ignored.
    if (!Bus)
        return;
    Radair();
    Multa();
}

void Radar2::Radair() {
    if (VehicleController* vc = Bus.get())
        Vel = vc->currentSpeed();
}

void Radar2::Multa() {
    if (Vel > Limite) {
        log().info("Multado");
        startRoutine(Rad());
        DataGame::Result -= 430;
    }
}

Routine Radar2::Rad() {
    return ShowFineNotice(Multaa, 4);
}

void Radar2::registerType(Registry& r) {
    r.behaviour<Radar2>("Radar2")
        .field("Tag", &Radar2::Tag)
        .field("Bus", &Radar2::Bus)
        .field("Limite", &Radar2::Limite)
        .field("Vel", &Radar2::Vel)
        .field("Multaa", &Radar2::Multaa)
        .operation("Radair", &Radar2::Radair)
        .operation("Multa", &Radar2::Multa);
}
