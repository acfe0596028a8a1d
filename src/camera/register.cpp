// Camera and sky types for the registry.
#include "camera/register.h"

#include "camera/camera_seguir.h"
#include "camera/drag_sensitivity.h"
#include "camera/game_managers.h"
#include "camera/posic_camera.h"
#include "camera/troca_cam.h"

// Hands the one registry to the registerType of five types in turn; a type added to this group
// needs its own call here.
void registerCameraTypes(tg::Registry& r) {
    PosicCamera::registerType(r);
    TrocaCam::registerType(r);
    CameraSeguir::registerType(r);
    DragSensitivity::registerType(r);
    GameManagers::registerType(r);
}
