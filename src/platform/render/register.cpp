// Rendering types for the registry.
#include "platform/render/register.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"

namespace tg {
// Passes one registry to the registerType function of five rendering types, so a rendering type
// left out here is not registered by this call.
void registerRenderTypes(Registry& r) {
    LineRenderer::registerType(r);
    MeshRenderer::registerType(r);
    Camera::registerType(r);
    Light::registerType(r);
    RenderSettings::registerType(r);
}
} // namespace tg
