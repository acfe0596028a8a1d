// Pose restore by the chosen vehicle's name and the repeating pose save.
#include "state/instantiate.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"

using namespace tg;

// Puts the chosen vehicle back at its stored pose and keeps saving the pose of the object tagged
// "NewSave". Escolher records the index and hands over to Carregar, which starts the timed Save
// and then looks for a stored pose. Loading uses the list entry's name and saving the tagged
// object's name, so a pose comes back only where the two names match.
void Instantiate::Escolher(int index) {
    Escolhido = index;
    Carregar();
}

void Instantiate::Carregar() {
    GameObject* truck = world().findWithTag("NewSave");
    if (!truck)
        return;
    player = &truck->transform();
    // Taken once here, so renaming the object later does not change the keys Save writes.
    NomeCaminhao = truck->name;
    // Every call adds its own schedule; none replaces another.
    invokeRepeating("Save", TempoEntreSave, TempoEntreSave);

    // A choice outside the list restores nothing; the save above still runs.
    if (Escolhido < 0 || Escolhido >= static_cast<int>(Veiculos.size()))
        return;
    Transform* v = Veiculos[Escolhido].get();
    Prefs* p = world().service<Prefs>();
    if (!v || !p)
        return;
    const std::string& t = v->gameObject()->name;
    // PosX stands for the whole set, since Save writes all seven keys in one go.
    if (!p->hasKey(t + "PosX"))
        return;
    v->setPosition({p->getFloat(t + "PosX"), p->getFloat(t + "PosY"), p->getFloat(t + "PosZ")});
    // The quaternion takes w first, while Save writes it last.
    v->setRotation(Quat(p->getFloat(t + "RotW"), p->getFloat(t + "RotX"), p->getFloat(t + "RotY"),
                        p->getFloat(t + "RotZ")));
}

void Instantiate::Save() {
    // Once the truck is gone the handle gives null, and the timer's calls write nothing.
    Transform* t = player.get();
    Prefs* p = world().service<Prefs>();
    if (!t || !p)
        return;
    Vec3 pos = t->position();
    Quat rot = t->rotation();
    p->setFloat(NomeCaminhao + "PosX", pos.x);
    p->setFloat(NomeCaminhao + "PosY", pos.y);
    p->setFloat(NomeCaminhao + "PosZ", pos.z);
    p->setFloat(NomeCaminhao + "RotX", rot.x);
    p->setFloat(NomeCaminhao + "RotY", rot.y);
    p->setFloat(NomeCaminhao + "RotZ", rot.z);
    p->setFloat(NomeCaminhao + "RotW", rot.w);
    log().info(NomeCaminhao);
}

void Instantiate::registerType(Registry& r) {
    r.behaviour<Instantiate>("Instantiate")
        .field("Veiculos", &Instantiate::Veiculos)
        .field("Escolhido", &Instantiate::Escolhido)
        .field("TempoEntreSave", &Instantiate::TempoEntreSave, tg::Range{1, 3600})
        .operation("Escolher", &Instantiate::Escolher)
        .operation("Carregar", &Instantiate::Carregar)
        .operation("Save", &Instantiate::Save);
}
