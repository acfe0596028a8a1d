// Text widget: what it shows; the renderer draws it where a window exists.
#pragma once
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tg {

class Registry;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <> struct EnumNames<TextAnchor> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Component {
public:
    float fontSize = 24; // reference units
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // long lines break at the widget's width
    bool raycastTarget = true;

    const std::string& text() const { return text_; }
    void setText(const std::string& s);

    static void registerType(Registry& r);

private:
    std::string text_;
};

} // namespace tg
