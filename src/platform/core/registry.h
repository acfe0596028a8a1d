// The type table: each component or record type's fields and bindable operations.
// One list per type drives scene loading, cloning, bindings and invoke-by-name.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/value.h"

namespace tg {

using Json = nlohmann::json;
class Component;
class Registry;

// A field that could not be read; `where` is the path inside the field ("[2].position").
struct SceneError : std::runtime_error {
    std::string where;
    explicit SceneError(const std::string& what, std::string where = {})
        : std::runtime_error(what), where(std::move(where)) {}
};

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

// Source object -> its clone, for references inside a cloned tree.
struct RemapContext {
    std::unordered_map<const Object*, Object*> map;
    const Registry* registry = nullptr;
    Object* lookup(const Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(void*, const Json&, ReadContext&)> read;
    std::function<Json(const void*, const WriteContext&)> write;
    std::function<void(void* dst, const void* src)> copy;
    std::function<void(void*, const RemapContext&)> remap;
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
    // Runs once every field of a scene file is read; throws SceneError to refuse the file.
    std::function<void(const Object&)> check;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
    bool isA(const std::string& typeName) const;
};

// ---- reading and writing field values ------------------------------------

namespace detail {
void readRecord(const Registry& r, std::type_index t, void* obj, const Json& j, ReadContext& ctx);
Json writeRecord(const Registry& r, std::type_index t, const void* obj, const WriteContext& ctx);
void copyRecord(const Registry& r, std::type_index t, void* dst, const void* src);
void remapRecord(const Registry& r, std::type_index t, void* obj, const RemapContext& ctx);
[[noreturn]] void expected(const char* what, const Json& got);
float readNumber(const Json& j); // refuses what a float cannot hold
int readInt(const Json& j);      // refuses what an int cannot hold, rather than wrapping
// On a scene object: its component of that type (or a subtype), or its transform.
Object* componentNamed(Object* gameObject, const std::string& typeName);
std::vector<Object*> componentsOf(Object* gameObject);
} // namespace detail

// Records (plain structs registered with Registry::record) and enums by default.
template <class T, class = void> struct FieldTraits {
    static void read(const Json& j, T& v, ReadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            v = static_cast<T>(detail::readInt(j));
        } else {
            detail::readRecord(ctx.registry, typeid(T), &v, j, ctx);
        }
    }
    static Json write(const T& v, const WriteContext& ctx) {
        if constexpr (std::is_enum_v<T>) return static_cast<int>(v);
        else return detail::writeRecord(ctx.registry, typeid(T), &v, ctx);
    }
    static void remap(T& v, const RemapContext& ctx) {
        if constexpr (!std::is_enum_v<T>)
            if (ctx.registry) detail::remapRecord(*ctx.registry, typeid(T), &v, ctx);
    }
};

template <> struct FieldTraits<bool> {
    static void read(const Json& j, bool& v, ReadContext&) {
        if (!j.is_boolean()) detail::expected("true or false", j);
        v = j.get<bool>();
    }
    static Json write(bool v, const WriteContext&) { return v; }
    static void remap(bool&, const RemapContext&) {}
};

template <> struct FieldTraits<int> {
    static void read(const Json& j, int& v, ReadContext&) { v = detail::readInt(j); }
    static Json write(int v, const WriteContext&) { return v; }
    static void remap(int&, const RemapContext&) {}
};

template <> struct FieldTraits<float> {
    static void read(const Json& j, float& v, ReadContext&) { v = detail::readNumber(j); }
    static Json write(float v, const WriteContext&) { return v; }
    static void remap(float&, const RemapContext&) {}
};

template <> struct FieldTraits<std::string> {
    static void read(const Json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) detail::expected("a string", j);
        v = j.get<std::string>();
    }
    static Json write(const std::string& v, const WriteContext&) { return v; }
    static void remap(std::string&, const RemapContext&) {}
};

template <> struct FieldTraits<Vec2> {
    static void read(const Json& j, Vec2& v, ReadContext&);
    static Json write(Vec2 v, const WriteContext&) { return Json::array({v.x, v.y}); }
    static void remap(Vec2&, const RemapContext&) {}
};

template <> struct FieldTraits<Vec3> {
    static void read(const Json& j, Vec3& v, ReadContext&);
    static Json write(Vec3 v, const WriteContext&) { return Json::array({v.x, v.y, v.z}); }
    static void remap(Vec3&, const RemapContext&) {}
};

// Quaternions are written as Euler degrees [x, y, z] or as [x, y, z, w].
template <> struct FieldTraits<Quat> {
    static void read(const Json& j, Quat& v, ReadContext&);
    static Json write(const Quat& v, const WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void remap(Quat&, const RemapContext&) {}
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldTraits<Color> {
    static void read(const Json& j, Color& v, ReadContext&);
    static Json write(const Color& v, const WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void remap(Color&, const RemapContext&) {}
};

// References: {"ref": "objectId"} or {"ref": "objectId", "component": "Text"}, or null.
template <class T> struct FieldTraits<Handle<T>> {
    static void read(const Json& j, Handle<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
            detail::expected("a reference {\"ref\": \"id\"}", j);
        std::string id = j["ref"].get<std::string>();
        std::string comp = j.value("component", std::string());
        Object* go = ctx.resolveObject(id);
        T* t = nullptr;
        if (!comp.empty()) {
            Object* c = detail::componentNamed(go, comp);
            if (!c) throw SceneError("\"" + id + "\" has no component " + comp);
            t = dynamic_cast<T*>(c);
        } else if (!(t = dynamic_cast<T*>(go))) {
            for (Object* c : detail::componentsOf(go))
                if ((t = dynamic_cast<T*>(c))) break;
        }
        if (!t) throw SceneError("\"" + id + "\" has nothing of the field's type");
        v = t;
    }
    static Json write(const Handle<T>& v, const WriteContext& ctx) {
        if (!v) return nullptr;
        return Json{{"ref", ctx.idOf(v.get())}};
    }
    static void remap(Handle<T>& v, const RemapContext& ctx) {
        if (Object* o = ctx.lookup(v.get())) v = static_cast<T*>(o);
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) detail::expected("a list", j);
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<T>::read(j[i], out[i], ctx);
            } catch (SceneError& e) {
                throw SceneError(e.what(), "[" + std::to_string(i) + "]" + e.where);
            }
        }
        v = std::move(out);
    }
    static Json write(const std::vector<T>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const T& x : v) a.push_back(FieldTraits<T>::write(x, ctx));
        return a;
    }
    static void remap(std::vector<T>& v, const RemapContext& ctx) {
        for (T& x : v) FieldTraits<T>::remap(x, ctx);
    }
};

template <> struct FieldTraits<std::vector<bool>> {
    static void read(const Json& j, std::vector<bool>& v, ReadContext&);
    static Json write(const std::vector<bool>& v, const WriteContext&) { return Json(v); }
    static void remap(std::vector<bool>&, const RemapContext&) {}
};

// [{"target": {"ref": "id"}, "component": "Dinheiro", "operation": "VIAGEM4100", "argument": 3}]
template <> struct FieldTraits<Event> {
    static void read(const Json& j, Event& v, ReadContext& ctx);
    static Json write(const Event& v, const WriteContext& ctx);
    static void remap(Event& v, const RemapContext& ctx);
};

// ---- registering types --------------------------------------------------------

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Owner, class F> TypeBuilder& field(const std::string& name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        // In a scene file "type" names the component, so no field may take it.
        if (name == "type") throw std::logic_error(info_.name + ": a field cannot be called \"type\"");
        FieldInfo f;
        f.name = name;
        f.read = [member](void* o, const Json& j, ReadContext& ctx) {
            FieldTraits<F>::read(j, self(o)->*member, ctx);
        };
        f.write = [member](const void* o, const WriteContext& ctx) {
            return FieldTraits<F>::write(self(const_cast<void*>(o))->*member, ctx);
        };
        f.copy = [member](void* d, const void* s) { self(d)->*member = self(const_cast<void*>(s))->*member; };
        f.remap = [member](void* o, const RemapContext& ctx) { FieldTraits<F>::remap(self(o)->*member, ctx); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Fields and operations of a registered base type.
    TypeBuilder& inherits(const TypeInfo& base) {
        info_.bases.push_back(&base);
        for (const FieldInfo& f : base.fields) {
            if (!info_.field(f.name)) info_.fields.push_back(f);
        }
        for (const OperationInfo& op : base.operations)
            if (!info_.operation(op.name)) info_.operations.push_back(op);
        return *this;
    }

    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)()) {
        return add(name, ArgKind::None, [fn](Object& o, const Value&) { (obj(o).*fn)(); });
    }
    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)(bool)) {
        return add(name, ArgKind::Bool, [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<bool>(v)); });
    }
    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)(int)) {
        return add(name, ArgKind::Int, [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<int>(v)); });
    }
    template <class Owner> TypeBuilder& operation(const std::string& name, void (Owner::*fn)(float)) {
        return add(name, ArgKind::Float, [fn](Object& o, const Value& v) { (obj(o).*fn)(std::get<float>(v)); });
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
    TypeBuilder& add(const std::string& name, ArgKind arg, std::function<void(Object&, const Value&)> call) {
        info_.operations.push_back({name, arg, std::move(call)});
        return *this;
    }

    // A rule across fields or objects, checked when a scene file loads; `where` of the
    // SceneError it throws is the field path ("points[2].neighbours[0]").
    TypeBuilder& check(std::function<void(const T&)> rule) {
        info_.check = [rule = std::move(rule)](const Object& o) { rule(static_cast<const T&>(o)); };
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    static T* self(void* o) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(o));
        else return static_cast<T*>(o);
    }
    static T& obj(Object& o) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T&>(o);
        else static_assert(std::is_base_of_v<Object, T>, "records have no operations");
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
    template <class T> TypeBuilder<T> behaviour(const std::string& name) { return component<T>(name); }
    template <class T> TypeBuilder<T> record(const std::string& name) {
        TypeInfo& info = add(name, typeid(T));
        info.isRecord = true;
        return TypeBuilder<T>(info);
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo& gameObjectType() const { return *gameObject_; }
    std::vector<std::string> typeNames() const;

private:
    TypeInfo& add(const std::string& name, std::type_index type);

    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    TypeInfo* componentBase_ = nullptr;
    TypeInfo* gameObject_ = nullptr;
};

} // namespace tg
