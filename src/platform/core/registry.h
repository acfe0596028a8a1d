// The type table: each component or record type's fields and bindable operations.
// One list per type drives scene loading, cloning, bindings and invoke-by-name. Light on
// purpose: reading and writing fields (and the JSON library) live in field_codec.h.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_fault.h"
#include "platform/core/value.h"

namespace tg {

class Component;
class GameObject;
class Registry;

// A field that could not be read; `where` is the path inside the field ("[2].position").
struct SceneError : std::runtime_error {
    std::string where;
    explicit SceneError(const std::string& what, std::string where = {})
        : std::runtime_error(what), where(std::move(where)) {}
};

// Source object -> its clone, for references inside a cloned tree.
struct RemapContext {
    std::unordered_map<const Object*, Object*> map;
    const Registry* registry = nullptr;
    Object* lookup(const Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    }
};

// The values a number field may take; a scene value outside is an error for the scene
// checker and is clamped, with one log line, by the running game.
struct Range {
    float min, max;
};

struct CustomCodec; // reads and writes a type the engine knows only by name (field_codec.h)

// How one member is read, written, copied and remapped, chosen from the member's C++ type.
// Only data and small functions that need no JSON: the readers and writers that interpret
// it are compiled once, in field_codec.cpp.
struct FieldCodec {
    enum class Kind : unsigned char {
        Bool,
        Int,
        Float,
        String,
        Vec2,
        Vec3,
        Quat,
        Color,
        BoolList,
        Event,
        Enum,   // a whole number, or one of `names`
        Handle, // {"ref": "id"} to an object, or to one of its components
        List,   // std::vector of any element kind
        Record, // a struct registered with Registry::record
        Custom, // an asset by name (material, mesh, clip, ...)
    };
    Kind kind;
    void (*copy)(void* dst, const void* src) = nullptr;
    int (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int) = nullptr;
    const char* const* names = nullptr;
    size_t nameCount = 0;
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr; // false (unchanged) for an object of another type
    const FieldCodec* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    const std::type_info* record = nullptr;
    const CustomCodec* custom = nullptr;
};

// Tag for `const FieldCodec& fieldCodec(FieldTag<T>)`, declared beside a type with a codec of
// its own (assets) and found by argument-dependent lookup.
template <class T> struct FieldTag {};

namespace detail {

template <class F> void copyValue(void* d, const void* s) {
    *static_cast<F*>(d) = *static_cast<const F*>(s);
}

template <class> inline constexpr bool kIsHandle = false;
template <class T> inline constexpr bool kIsHandle<Handle<T>> = true;
template <class> inline constexpr bool kIsVector = false;
template <class E, class A> inline constexpr bool kIsVector<std::vector<E, A>> = true;
template <class> inline constexpr bool kIsShared = false;
template <class T> inline constexpr bool kIsShared<std::shared_ptr<T>> = true;

template <class F> const FieldCodec& simpleCodec(FieldCodec::Kind kind) {
    static const FieldCodec c{.kind = kind, .copy = &copyValue<F>};
    return c;
}

} // namespace detail

template <class F> const FieldCodec& codecFor() {
    using K = FieldCodec::Kind;
    if constexpr (std::is_same_v<F, bool>)
        return detail::simpleCodec<F>(K::Bool);
    else if constexpr (std::is_same_v<F, int>)
        return detail::simpleCodec<F>(K::Int);
    else if constexpr (std::is_same_v<F, float>)
        return detail::simpleCodec<F>(K::Float);
    else if constexpr (std::is_same_v<F, std::string>)
        return detail::simpleCodec<F>(K::String);
    else if constexpr (std::is_same_v<F, Vec2>)
        return detail::simpleCodec<F>(K::Vec2);
    else if constexpr (std::is_same_v<F, Vec3>)
        return detail::simpleCodec<F>(K::Vec3);
    else if constexpr (std::is_same_v<F, Quat>)
        return detail::simpleCodec<F>(K::Quat);
    else if constexpr (std::is_same_v<F, Color>)
        return detail::simpleCodec<F>(K::Color);
    else if constexpr (std::is_same_v<F, std::vector<bool>>)
        return detail::simpleCodec<F>(K::BoolList);
    else if constexpr (std::is_same_v<F, Event>)
        return detail::simpleCodec<F>(K::Event);
    else if constexpr (detail::kIsHandle<F>) {
        using T = std::remove_pointer_t<decltype(std::declval<F>().get())>;
        static const FieldCodec c{
            .kind = K::Handle,
            .copy = &detail::copyValue<F>,
            .getRef = [](const void* m) -> Object* { return static_cast<const F*>(m)->get(); },
            .setRef =
                [](void* m, Object* o) {
                    if (!o) {
                        *static_cast<F*>(m) = nullptr;
                        return true;
                    }
                    T* t = dynamic_cast<T*>(o);
                    if (t)
                        *static_cast<F*>(m) = t;
                    return t != nullptr;
                }};
        return c;
    } else if constexpr (detail::kIsVector<F>) {
        static const FieldCodec c{
            .kind = K::List,
            .copy = &detail::copyValue<F>,
            .element = &codecFor<typename F::value_type>(),
            .size = [](const void* m) { return static_cast<const F*>(m)->size(); },
            .resize = [](void* m, size_t n) { static_cast<F*>(m)->resize(n); },
            .at = [](void* m, size_t i) -> void* { return &(*static_cast<F*>(m))[i]; }};
        return c;
    } else if constexpr (std::is_enum_v<F>) {
        static const FieldCodec c = [] {
            FieldCodec k{
                .kind = K::Enum,
                .copy = &detail::copyValue<F>,
                .getInt = [](const void* m) { return static_cast<int>(*static_cast<const F*>(m)); },
                .setInt = [](void* m, int v) { *static_cast<F*>(m) = static_cast<F>(v); }};
            if constexpr (kHasEnumNames<F>) {
                k.names = EnumNames<F>::names.data();
                k.nameCount = EnumNames<F>::names.size();
            }
            return k;
        }();
        return c;
    } else if constexpr (requires { fieldCodec(FieldTag<F>{}); }) {
        return fieldCodec(FieldTag<F>{});
    } else {
        static_assert(std::is_class_v<F>, "no scene form for this field type");
        // An asset's codec is declared in its header (material.h, mesh.h, audio_clip.h).
        static_assert(!detail::kIsShared<F>, "include the header of the asset type");
        static const FieldCodec c{
            .kind = K::Record, .copy = &detail::copyValue<F>, .record = &typeid(F)};
        return c;
    }
}

struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // The member inside its owner (a component as `Object*`, or a record).
    std::function<void*(void* owner)> member;
    std::optional<Range> range;

    void copy(void* dst, const void* src) const {
        codec->copy(member(dst), member(const_cast<void*>(src)));
    }
    void remap(void* owner, const RemapContext& ctx) const;
    // Brings a number field inside its range; the value it had when it was outside.
    std::optional<float> clampToRange(void* owner) const;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isRecord = false;
    std::function<std::shared_ptr<Component>()> create; // components only
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<const TypeInfo*> bases;
    // Runs once every field of a scene file is read: the faults it returns the game loads past
    // (each logged once) and the scene checker refuses.
    std::function<std::vector<SceneFault>(const Object&)> check;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
    bool isA(const std::string& typeName) const;
};

// ---- registering types --------------------------------------------------------

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Owner, class F> TypeBuilder& field(const std::string& name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        // In a scene file "type" names the component, so no field may take it.
        if (name == "type")
            throw std::logic_error(info_.name + ": a field cannot be called \"type\"");
        FieldInfo f;
        f.name = name;
        f.codec = &codecFor<F>();
        f.member = [member](void* o) -> void* { return &(self(o)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A number field with its allowed values: `.field("gizmoSize", &GPS::gizmoSize, tg::Range{0.2f,
    // 30})`.
    template <class Owner, class F>
    TypeBuilder& field(const std::string& name, F Owner::*member, Range range) {
        static_assert(std::is_same_v<F, float> || std::is_same_v<F, int>, "ranges are for numbers");
        field(name, member);
        info_.fields.back().range = range;
        return *this;
    }

    // Fields and operations of a registered base type.
    TypeBuilder& inherits(const TypeInfo& base) {
        info_.bases.push_back(&base);
        for (const FieldInfo& f : base.fields) {
            if (!info_.field(f.name))
                info_.fields.push_back(f);
        }
        for (const OperationInfo& op : base.operations)
            if (!info_.operation(op.name))
                info_.operations.push_back(op);
        return *this;
    }

    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)()) {
        return add(name, ArgKind::None, [fn](Object& o, const Value&) { (obj(o).*fn)(); });
    }
    template <class Owner>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(bool)) {
        return add(name, ArgKind::Bool,
                   [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<bool>(v)); });
    }
    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)(int)) {
        return add(name, ArgKind::Int,
                   [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<int>(v)); });
    }
    template <class Owner>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(float)) {
        return add(name, ArgKind::Float,
                   [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<float>(v)); });
    }
    template <class Owner>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(const std::string&)) {
        return add(name, ArgKind::String,
                   [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<std::string>(v)); });
    }
    template <class Owner, class G>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(G*)) {
        return add(name, ArgKind::Object, [fn](Object& o, const Value& v) {
            (obj(o).*fn)(std::get<Handle<GameObject>>(v).get());
        });
    }
    TypeBuilder& add(const std::string& name, ArgKind arg,
                     std::function<void(Object&, const Value&)> call) {
        info_.operations.push_back({name, arg, std::move(call)});
        return *this;
    }

    // A rule across fields or objects, checked when a scene file loads; it returns the faults
    // it finds, which the game loads past and the scene checker refuses.
    TypeBuilder& check(std::function<std::vector<SceneFault>(const T&)> rule) {
        info_.check = [rule = std::move(rule)](const Object& o) {
            return rule(static_cast<const T&>(o));
        };
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    static T* self(void* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(o));
        else
            return static_cast<T*>(o);
    }
    static T& obj(Object& o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T&>(o);
        else
            static_assert(std::is_base_of_v<Object, T>, "records have no operations");
    }
    TypeInfo& info_;
};

class Registry {
public:
    Registry();

    template <class T> TypeBuilder<T> component(const std::string& name) {
        TypeInfo& info = add(name, typeid(T));
        info.create = [] { return std::make_shared<T>(); };
        TypeBuilder<T> b(info);
        b.inherits(*componentBase_);
        return b;
    }
    template <class T> TypeBuilder<T> behaviour(const std::string& name) {
        return component<T>(name);
    }
    template <class T> TypeBuilder<T> record(const std::string& name) {
        TypeInfo& info = add(name, typeid(T));
        info.isRecord = true;
        return TypeBuilder<T>(info);
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo& gameObjectType() const { return *gameObject_; }

private:
    TypeInfo& add(const std::string& name, std::type_index type);

    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    TypeInfo* componentBase_ = nullptr;
    TypeInfo* gameObject_ = nullptr;
};

} // namespace tg
