// The player's volume: like the tag volume, with "Player".
#include "ui/off_canvas.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace tg;

// Shows Canvas1 according to one flag that objects tagged "Player" set on entering and clear on
// leaving. Update applies the flag every frame, so an active state set elsewhere on Canvas1 is
// overwritten. With two such objects inside, the first to leave clears it.
void OffCanvas::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == "Player")
        ToDentro = true;
}

void OffCanvas::OnTriggerExit(Collider& other) {
    if (other.gameObject()->tag == "Player")
        ToDentro = false;
}

void OffCanvas::Update() {
    if (GameObject* c = Canvas1.get())
        c->setActive(ToDentro);
}

void OffCanvas::registerType(Registry& r) {
    r.behaviour<OffCanvas>("OffCanvas")
        .field("ToDentro", &OffCanvas::ToDentro)
        .field("Canvas1", &OffCanvas::Canvas1);
}
