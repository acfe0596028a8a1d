// Scene fields of engine enums: written by name ("Filled", "Directional") or by number.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/registry.h"

namespace tg {

// Specialise with `static constexpr std::array names{"First", "Second", ...};`
// in the order of the enum's values (0, 1, 2, ...).
template <class E> struct EnumNames;

// Stays false for an enum without a names list, which keeps the FieldTraits below from applying to
// it.
template <class E, class = void> inline constexpr bool kHasEnumNames = false;
template <class E>
inline constexpr bool kHasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> = true;

// Reads a name or a number and writes the name. A value's number is its index in `names`, so the
// enum has to count up from 0 without gaps.
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E> && kHasEnumNames<E>>> {
    static void read(const Json& j, E& v, ReadContext&) {
        const auto& names = EnumNames<E>::names;
        if (j.is_number_integer()) {
            int i = detail::readInt(j);
            if (i < 0 || i >= static_cast<int>(names.size()))
                detail::expected(choices().c_str(), j);
            v = static_cast<E>(i);
            return;
        }
        // The match is exact, case included. A string that matches nothing falls through to the
        // error below, as do values of other types.
        if (j.is_string())
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        detail::expected(choices().c_str(), j);
    }
    // at() throws std::out_of_range for a value that has no name.
    static Json write(E v, const WriteContext&) {
        return EnumNames<E>::names.at(static_cast<size_t>(v));
    }
    // An enum refers to no object, so there is nothing to redirect.
    static void remap(E&, const RemapContext&) {}

private:
    static std::string choices() {
        std::string out = "one of";
        for (std::string_view n : EnumNames<E>::names)
            out += std::string(" \"") + n.data() + "\"";
        return out;
    }
};

} // namespace tg
