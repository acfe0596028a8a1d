// The camera switch: states 0 and 1 are enforced every frame, 2 leaves the cameras as they are.
#include "camera/troca_cam.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

using namespace tg;

namespace {
void setActive(const Handle<GameObject>& g, bool on) {
    if (GameObject* o = g.get())
        o->setActive(on);
}
} // namespace

void TrocaCam::Update() {
    // The keyboard's C and the pad's Y go straight to the other camera (the on-screen switch
    // counts through a third state that leaves the cameras as they are).
    if (input().getKeyDown("c") || input().getKeyDown("pad_y"))
        TrocarCam(CamAtiva == 1 ? 2 : 1);
    if (CamAtiva >= 3) {
        CamAtiva = 0;
        setActive(Camera1, true);
        setActive(Camera2, false);
    } else if (CamAtiva == 0) {
        setActive(Camera1, true);
        setActive(Camera2, false);
    }
    if (CamAtiva == 1) {
        setActive(Camera1, false);
        setActive(Camera2, true);
    }
}

void TrocaCam::TrocarCam(int Um) {
    CamAtiva += Um;
}

void TrocaCam::registerType(Registry& r) {
    r.behaviour<TrocaCam>("TrocaCam")
        .field("Camera1", &TrocaCam::Camera1)
        .field("Camera2", &TrocaCam::Camera2)
        .field("CamAtiva", &TrocaCam::CamAtiva)
        .operation("TrocarCam", &TrocaCam::TrocarCam);
}
