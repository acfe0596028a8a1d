// Camera and sky types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerCameraTypes(tg::Registry& r);
