// Tag volume: one flag, no count, so the first tagged object to leave hides the interface.
#include "ui/chamarcanvas_tag.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace tg;

void ChamarcanvasTAG::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == TAG)
        ToDentro = true;
}

void ChamarcanvasTAG::OnTriggerExit(Collider& other) {
    if (other.gameObject()->tag == TAG)
        ToDentro = false;
}

void ChamarcanvasTAG::Update() {
    if (GameObject* c = Canvas1.get())
        c->setActive(ToDentro);
}

void ChamarcanvasTAG::registerType(Registry& r) {
    r.behaviour<ChamarcanvasTAG>("ChamarcanvasTAG")
        .field("ToDentro", &ChamarcanvasTAG::ToDentro)
        .field("TAG", &ChamarcanvasTAG::TAG)
        .field("Canvas1", &ChamarcanvasTAG::Canvas1);
}
