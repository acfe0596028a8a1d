// The player's name: read at the start and stored every frame, both only with an internet route.
#include "ui/nome.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

using namespace tg;

namespace {
// Keeps the player's name and an id in step with the store while the device is online. Start reads
// both, Ok replaces them with what was typed, and Update writes them back every frame. The known_
// flag links the three: until a read or an accepted name sets it, Update writes nothing. An Id of
// 1 means the name was given, and showPanel then hides the panel.
bool online(const World& w) {
    Device* d = w.service<Device>();
    // A world without a Device counts as offline.
    return d && d->internetReachable;
}
} // namespace

void Nome::showPanel() {
    if (GameObject* panel = Nomi.get())
        panel->setActive(Id != 1);
}

void Nome::Start() {
    Prefs* store = world().service<Prefs>();
    if (store && online(world())) {
        NomePlayer = store->getString("NomePlayer");
        Id = store->getInt("id");
        known_ = true;
        if (Text* t = NomeTxt.get())
            t->setText(NomePlayer);
    }
    // Also runs when nothing was read; Id then keeps its field value, and any value but 1 shows
    // the panel.
    showPanel();
}

void Nome::Ok() {
    InputField* field = nome.get();
    if (!field)
        return;
    // An empty field changes neither Id nor the name, so a panel that was open stays open.
    if (field->text.empty()) {
        if (GameObject* e = Erro.get())
            e->setActive(true);
    } else {
        Id = 1;
        NomePlayer = field->text; // as typed: spaces are a name too
        // Set even when offline, so a name typed without a connection is stored by Update once
        // there is one.
        known_ = true;
        if (Text* t = NomeTxt.get())
            t->setText(NomePlayer);
    }
    showPanel();
}

void Nome::Update() {
    Prefs* store = world().service<Prefs>();
    if (!store || !known_ || !online(world()))
        return;
    store->setInt("id", Id);
    store->setString("NomePlayer", NomePlayer);
}

void Nome::registerType(Registry& r) {
    r.behaviour<Nome>("Nome")
        .field("nome", &Nome::nome)
        .field("Erro", &Nome::Erro)
        .field("Nomi", &Nome::Nomi)
        .field("Id", &Nome::Id)
        .field("NomeTxt", &Nome::NomeTxt)
        .operation("Ok", &Nome::Ok);
}
