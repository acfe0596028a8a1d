// Camera matrices for the left-handed world (+Z forward) and the main-camera lookup.
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace tg {

// Turns a camera's placement and lens fields into view and projection matrices, and keeps track of
// which cameras are switched on. OnEnable and OnDisable join and leave the world's render lists,
// and main() searches that same list, so a camera that has left it is not found. The matrices are
// worked out afresh on each call, so a change to the transform or the fields shows in the next
// one.
Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Mat4 world = glm::mat4_cast(t.rotation());
    world[3] = Vec4(t.position(), 1);
    return glm::inverse(world); // scale plays no part in a view
}

Mat4 Camera::projectionMatrix(float aspect, float farLimit) const {
    // The nearer of the two limits wins, but the far plane stays 0.01 beyond the near one, because
    // the projection divides by their distance. With near 0.3 and far 1000, a limit of 250 gives
    // 250 and a limit of 0 gives 0.31.
    float farPlane = std::max(nearClipPlane + 0.01f, std::min(farClipPlane, farLimit));
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farPlane);
}

// Drawn while switched on: the renderer keeps it in its list.
void Camera::OnEnable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->cameras.join(this);
}

void Camera::OnDisable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->cameras.leave(this);
}

Camera* Camera::main(const World& world) {
    const RenderLists* l = Renderer::listsOf(world);
    if (!l)
        return nullptr;
    // The fallback is the first in list order; a tagged camera wins even when it comes later.
    Camera* first = nullptr;
    for (Camera* c : l->cameras.items()) {
        if (c->gameObject()->tag == "MainCamera")
            return c;
        if (!first)
            first = c;
    }
    return first;
}

void Camera::registerType(Registry& r) {
    r.record<Rect>("Rect")
        .field("x", &Rect::x)
        .field("y", &Rect::y)
        .field("width", &Rect::width)
        .field("height", &Rect::height);
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect);
}

} // namespace tg
