// Map icons facing the map camera.
#include "navigation/billboard_icones.h"

void BillBoardIcones::GirarIcones() {
    tg::Transform* camera = cameraMinimapa.get();
    if (!camera)
        return;
    for (auto& icone : icones)
        if (tg::Transform* t = icone.get())
            t->lookAt(camera->position(), tg::kUp);
}
