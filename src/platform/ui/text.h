// Text widget: what it shows; the renderer draws it where a window exists.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class Registry;

class Text : public Component {
public:
    float fontSize = 24;
    Color color{1, 1, 1, 1};

    const std::string& text() const { return text_; }
    void setText(const std::string& s);

    static void registerType(Registry& r);

private:
    std::string text_;
};

} // namespace tg
