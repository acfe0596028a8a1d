// Image widget fields.
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/render/material.h"

namespace tg {

// Limits the fill to 0..1 and registers the image's fields. fillAmount is bound to the member
// itself, past setFillAmount, so Awake passes the stored value through the setter.
void Image::setFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

void Image::registerType(Registry& r) {
    r.component<Image>("Image")
        .field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::type) // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount_)
        .field("raycastTarget", &Image::raycastTarget);
}

} // namespace tg
