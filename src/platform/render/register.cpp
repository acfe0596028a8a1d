// Rendering types for the registry.
#include "platform/render/register.h"

#include "platform/render/line_renderer.h"

namespace tg {
void registerRenderTypes(Registry& r) { LineRenderer::registerType(r); }
} // namespace tg
