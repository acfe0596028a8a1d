// Skin download: offline does nothing, an empty address logs "No url", a failure keeps the skin.
#include "shop/carregar_textura.h"

#include <memory>

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/web.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace tg;

Routine CarregarTextura(Handle<Behaviour> owner, std::string url) {
    Behaviour* self = owner.get();
    if (!self)
        co_return;
    World& world = self->world();
    Device* device = world.service<Device>();
    if (device && !device->internetReachable)
        co_return;
    if (url.empty()) {
        world.log().info("No url");
        co_await NextFrame();
        co_return;
    }
    Web* web = world.service<Web>();
    if (!web)
        co_return;
    // Each run has its own texture; the last download to finish decides the skin.
    auto texture = std::make_shared<Texture>(4, 4, Texture::Format::DXT1, false);
    WebResponse response = co_await web->get(url);

    self = owner.get();
    if (!self)
        co_return;
    // A failed download or data that is no picture leaves the truck as it is.
    if (!response.ok) {
        self->world().log().info("Skin not applied: " + response.error);
        co_return;
    }
    if (!texture->loadImage(response.body)) {
        self->world().log().info("Skin not applied: the download is not a picture");
        co_return;
    }
    MeshRenderer* renderer = self->getComponent<MeshRenderer>();
    if (!renderer)
        co_return;
    if (Material* m = renderer->material(0))
        m->mainTexture = texture;
}
