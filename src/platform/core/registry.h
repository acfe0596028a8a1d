// The type table: each component or record type's fields and bindable operations.
// One list per type drives scene loading, cloning, bindings and invoke-by-name. Light on
// purpose: reading and writing fields (and the JSON library) live in field_codec.h.
#pragma once
#include <cstddef>
#include <cstring>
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

// A member pointer kept as bytes beside the one function that applies it: registering a
// field or an operation then instantiates one small function per type, no std::function.
struct MemberBytes {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};

    template <class P> static MemberBytes of(P p) {
        static_assert(sizeof(P) <= sizeof(bytes) && std::is_trivially_copyable_v<P>);
        MemberBytes m;
        std::memcpy(m.bytes, &p, sizeof p);
        return m;
    }
    template <class P> P as() const {
        P p;
        std::memcpy(&p, bytes, sizeof p);
        return p;
    }
};

struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    std::optional<Range> range;
    void* (*locate)(const FieldInfo&, void* owner) = nullptr;
    MemberBytes pointer;

    // The member inside its owner (a component as `Object*`, or a record).
    void* member(void* owner) const { return locate(*this, owner); }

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
    void (*invoke)(const OperationInfo&, Object&, const Value&) = nullptr;
    MemberBytes pointer;

    void call(Object& target, const Value& argument) const { invoke(*this, target, argument); }
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isRecord = false;
    std::shared_ptr<Component> (*create)() = nullptr; // components only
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

// What does not depend on the registered type, compiled once in registry.cpp.
class TypeBuilderBase {
public:
    explicit TypeBuilderBase(TypeInfo& info) : info_(info) {}
    const TypeInfo& info() const { return info_; }

protected:
    friend class Registry;
    using Locate = void* (*)(const FieldInfo&, void*);
    using Invoke = void (*)(const OperationInfo&, Object&, const Value&);
    void addField(const std::string& name, const FieldCodec& codec, Locate locate,
                  const MemberBytes& pointer);
    void setRange(Range range);
    void addOperation(const std::string& name, ArgKind arg, Invoke invoke,
                      const MemberBytes& pointer);
    void addBase(const TypeInfo& base);
    void setCheck(std::function<std::vector<SceneFault>(const Object&)> rule);

    TypeInfo& info_;
};

template <class T> class TypeBuilder : public TypeBuilderBase {
public:
    using TypeBuilderBase::TypeBuilderBase;

    template <class Owner, class F> TypeBuilder& field(const std::string& name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        addField(name, codecFor<F>(), &locate<Owner, F>, MemberBytes::of(member));
        return *this;
    }
    // A number field with its allowed values: `.field("gizmoSize", &GPS::gizmoSize, tg::Range{0.2f,
    // 30})`.
    template <class Owner, class F>
    TypeBuilder& field(const std::string& name, F Owner::*member, Range range) {
        static_assert(std::is_same_v<F, float> || std::is_same_v<F, int>, "ranges are for numbers");
        field(name, member);
        setRange(range);
        return *this;
    }

    // Fields and operations of a registered base type.
    TypeBuilder& inherits(const TypeInfo& base) {
        addBase(base);
        return *this;
    }

    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)()) {
        return op(name, ArgKind::None, fn, &callWith<Owner, void>);
    }
    template <class Owner>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(bool)) {
        return op(name, ArgKind::Bool, fn, &callWith<Owner, bool>);
    }
    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)(int)) {
        return op(name, ArgKind::Int, fn, &callWith<Owner, int>);
    }
    template <class Owner>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(float)) {
        return op(name, ArgKind::Float, fn, &callWith<Owner, float>);
    }
    template <class Owner>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(const std::string&)) {
        return op(name, ArgKind::String, fn, &callWith<Owner, const std::string&>);
    }
    template <class Owner, class G>
    TypeBuilder& operation(const std::string& name, void (Owner::*fn)(G*)) {
        return op(name, ArgKind::Object, fn, &callWith<Owner, G*>);
    }

    // A rule across fields or objects, checked when a scene file loads; it returns the faults
    // it finds, which the game loads past and the scene checker refuses.
    TypeBuilder& check(std::function<std::vector<SceneFault>(const T&)> rule) {
        setCheck(
            [rule = std::move(rule)](const Object& o) { return rule(static_cast<const T&>(o)); });
        return *this;
    }

private:
    static T* self(void* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(o));
        else
            return static_cast<T*>(o);
    }
    template <class Owner, class F> static void* locate(const FieldInfo& f, void* o) {
        return &(self(o)->*f.pointer.as<F Owner::*>());
    }
    // The argument comes as the Value of the operation's ArgKind (checked when bound or invoked).
    template <class Owner, class A>
    static void callWith(const OperationInfo& op, Object& o, const Value& v) {
        static_assert(std::is_base_of_v<Object, T>, "records have no operations");
        T& target = static_cast<T&>(o);
        if constexpr (std::is_void_v<A>) {
            (target.*op.pointer.as<void (Owner::*)()>())();
        } else if constexpr (std::is_pointer_v<A>) {
            (target.*op.pointer.as<void (Owner::*)(A)>())(std::get<Handle<GameObject>>(v).get());
        } else {
            (target.*op.pointer.as<void (Owner::*)(A)>())(std::get<std::remove_cvref_t<A>>(v));
        }
    }
    template <class P> TypeBuilder& op(const std::string& name, ArgKind arg, P fn, Invoke invoke) {
        addOperation(name, arg, invoke, MemberBytes::of(fn));
        return *this;
    }
};

class Registry {
public:
    Registry();

    template <class T> TypeBuilder<T> component(const std::string& name) {
        return TypeBuilder<T>(addComponent(name, typeid(T), &createOf<T>));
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
    template <class T> static std::shared_ptr<Component> createOf() {
        return std::make_shared<T>();
    }
    TypeInfo& add(const std::string& name, std::type_index type);
    // A component type with the fields every component has.
    TypeInfo& addComponent(const std::string& name, std::type_index type,
                           std::shared_ptr<Component> (*create)());

    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    TypeInfo* componentBase_ = nullptr;
    TypeInfo* gameObject_ = nullptr;
};

} // namespace tg
