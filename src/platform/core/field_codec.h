// Reading and writing registered fields as JSON: seen by the scene loader, the asset
// readers and authoring tools only, never by behaviours.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/registry.h"

namespace tg {

using Json = nlohmann::json;
class World;

struct ReadContext {
    const Registry& registry;
    // The object with that scene id; throws SceneError when there is none.
    std::function<Object*(const std::string& id)> resolveObject;
    World* world = nullptr; // for asset look-ups by name
};

struct WriteContext {
    const Registry& registry;
    std::function<std::string(const Object*)> idOf; // scene id of a referenced object
};

// One registered field of `owner` (a component as `Object*`, or a record).
void readField(const FieldInfo& f, void* owner, const Json& j, ReadContext& ctx);
Json writeField(const FieldInfo& f, const void* owner, const WriteContext& ctx);
// One value of that shape, by itself.
void readValue(const FieldCodec& c, void* value, const Json& j, ReadContext& ctx);
Json writeValue(const FieldCodec& c, const void* value, const WriteContext& ctx);

namespace detail {
[[noreturn]] void expected(const char* what, const Json& got);
float readNumber(const Json& j); // refuses what a float cannot hold
int readInt(const Json& j);      // refuses what an int cannot hold, rather than wrapping
} // namespace detail

// Plain values outside a registered field (an object's name, a material's colour).
template <class T> struct FieldTraits {
    static void read(const Json& j, T& v, ReadContext& ctx) {
        readValue(codecFor<T>(), &v, j, ctx);
    }
    static Json write(const T& v, const WriteContext& ctx) {
        return writeValue(codecFor<T>(), &v, ctx);
    }
};

// The codec of a type read by its own `FieldTraits<T>` specialisation (assets by name);
// the type's header declares `const FieldCodec& fieldCodec(FieldTag<T>);` and its .cpp
// defines it as `return customCodec<T>();`.
struct CustomCodec {
    void (*read)(void* value, const Json& j, ReadContext& ctx);
    Json (*write)(const void* value, const WriteContext& ctx);
};

template <class T> const FieldCodec& customCodec() {
    static const CustomCodec io{[](void* v, const Json& j, ReadContext& ctx) {
                                    FieldTraits<T>::read(j, *static_cast<T*>(v), ctx);
                                },
                                [](const void* v, const WriteContext& ctx) -> Json {
                                    return FieldTraits<T>::write(*static_cast<const T*>(v), ctx);
                                }};
    static const FieldCodec c{
        .kind = FieldCodec::Kind::Custom, .copy = &detail::copyValue<T>, .custom = &io};
    return c;
}

} // namespace tg
