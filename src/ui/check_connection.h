// The network watcher: shows the online buttons only while the device reports a connection.
#pragma once
#include "platform/core/component.h"

namespace tg {
class GameObject;
class Registry;
} // namespace tg

class CheckConnection : public tg::Behaviour {
public:
    bool Conected = false;
    bool NotConected = false;
    tg::Handle<tg::GameObject> Botoes;

    void Awake() override;
    void Update() override;

    static void registerType(tg::Registry& r);
};
