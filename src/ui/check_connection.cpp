// The watcher lives across scenes; its button group may not, and then it has nothing to switch.
#include "ui/check_connection.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

using namespace tg;

void CheckConnection::Awake() {
    world().dontDestroyOnLoad(gameObject());
}

void CheckConnection::Update() {
    Device* device = world().service<Device>();
    bool online = device && device->internetReachable;
    Conected = online;
    NotConected = !online;
    if (GameObject* buttons = Botoes.get())
        buttons->setActive(online);
}

void CheckConnection::registerType(Registry& r) {
    r.behaviour<CheckConnection>("CheckConnection")
        .field("Conected", &CheckConnection::Conected)
        .field("NotConected", &CheckConnection::NotConected)
        .field("Botoes", &CheckConnection::Botoes);
}
