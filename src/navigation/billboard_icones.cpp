// Map icons facing the map camera.
#include "navigation/billboard_icones.h"

#include "platform/core/registry.h"

// Turns the icons towards the camera's current position with kUp as their up direction, each frame
// through Update or on request as a registered operation. Without a camera they keep their
// rotation.
void BillBoardIcones::GirarIcones() {
    tg::Transform* camera = cameraMinimapa.get();
    if (!camera)
        return;
    for (auto& icone : icones)
        if (tg::Transform* t = icone.get())
            t->lookAt(camera->position(), tg::kUp);
}

void BillBoardIcones::registerType(tg::Registry& r) {
    r.behaviour<BillBoardIcones>("BillBoardIcones")
        .field("icones", &BillBoardIcones::icones)
        .field("cameraMinimapa", &BillBoardIcones::cameraMinimapa)
        .operation("GirarIcones", &BillBoardIcones::GirarIcones);
}
