// Names of an enum's values for scene files ("Filled", "Directional"): declared beside the enum.
#pragma once
#include <type_traits>

namespace tg {

// Specialise with `static constexpr std::array names{"First", "Second", ...};`
// in the order of the enum's values (0, 1, 2, ...).
template <class E> struct EnumNames;

template <class E, class = void> inline constexpr bool kHasEnumNames = false;
template <class E>
inline constexpr bool kHasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> = true;

} // namespace tg
