// Image widget: a colour or picture, optionally filled part-way (a level bar, a loading bar).
#pragma once
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tg {

class Registry;
class Texture;

class Image : public Component {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class FillOrigin { Left, Right }; // for vertical fills: bottom, top

    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> sprite; // null: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f); // kept within 0..1

    void Awake() override { setFillAmount(fillAmount_); }
    static void registerType(Registry& r);

private:
    float fillAmount_ = 1;
};

template <> struct EnumNames<Image::Type> {
    static constexpr std::array names{"Simple", "Filled"};
};
template <> struct EnumNames<Image::FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical"};
};
template <> struct EnumNames<Image::FillOrigin> {
    static constexpr std::array names{"Left", "Right"};
};

} // namespace tg
