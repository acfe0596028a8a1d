// The type table and the readers of the common field types.
#include "platform/core/registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/json_text.h"

namespace tg {

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::isA(const std::string& typeName) const {
    if (name == typeName) return true;
    return std::any_of(bases.begin(), bases.end(), [&](const TypeInfo* b) { return b->isA(typeName); });
}

Registry::Registry() {
    componentBase_ = &add("Component", typeid(Component));
    FieldInfo enabled;
    enabled.name = "enabled";
    enabled.read = [](void* o, const Json& j, ReadContext& ctx) {
        FieldTraits<bool>::read(j, static_cast<Component*>(static_cast<Object*>(o))->enabled_, ctx);
    };
    enabled.write = [](const void* o, const WriteContext&) -> Json {
        return static_cast<const Component*>(static_cast<const Object*>(o))->enabled_;
    };
    enabled.copy = [](void* d, const void* s) {
        static_cast<Component*>(static_cast<Object*>(d))->enabled_ =
            static_cast<const Component*>(static_cast<const Object*>(s))->enabled_;
    };
    enabled.remap = [](void*, const RemapContext&) {};
    componentBase_->fields.push_back(enabled);

    component<Transform>("Transform");

    gameObject_ = &add("GameObject", typeid(GameObject));
    TypeBuilder<GameObject>(*gameObject_).operation("SetActive", &GameObject::setActive);
}

TypeInfo& Registry::add(const std::string& name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    byName_[name] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    for (auto& [name, info] : byName_) out.push_back(name);
    return out;
}

// ---- field readers ---------------------------------------------------------

namespace detail {

void expected(const char* what, const Json& got) {
    throw SceneError(std::string("expected ") + what + ", found " + shortJson(got));
}

float readNumber(const Json& j) {
    if (!j.is_number()) expected("a number", j);
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        expected("a number within the range of a float", j);
    return static_cast<float>(d);
}

int readInt(const Json& j) {
    using Limits = std::numeric_limits<int>;
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(Limits::max())
                : j.is_number_integer()
                    ? j.get<int64_t>() >= Limits::min() && j.get<int64_t>() <= Limits::max()
                    : false;
    if (!fits)
        expected(j.is_number_integer() ? "a whole number from -2147483648 to 2147483647"
                                       : "a whole number",
                 j);
    return static_cast<int>(j.get<int64_t>());
}

Object* componentNamed(Object* gameObject, const std::string& typeName) {
    auto* g = static_cast<GameObject*>(gameObject);
    for (auto& c : g->components())
        if (!c->destroyed() && c->type() && c->type()->isA(typeName)) return c.get();
    return nullptr;
}

std::vector<Object*> componentsOf(Object* gameObject) {
    std::vector<Object*> out;
    for (auto& c : static_cast<GameObject*>(gameObject)->components())
        if (!c->destroyed()) out.push_back(c.get());
    return out;
}

static const TypeInfo& recordType(const Registry& r, std::type_index t) {
    const TypeInfo* info = r.find(t);
    if (!info) throw SceneError(std::string("internal: unregistered record type ") + t.name());
    return *info;
}

void readRecord(const Registry& r, std::type_index t, void* obj, const Json& j, ReadContext& ctx) {
    const TypeInfo& info = recordType(r, t);
    if (!j.is_object()) expected("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.field(it.key());
        if (!f) throw SceneError("unknown field of " + info.name, "." + it.key());
        try {
            f->read(obj, it.value(), ctx);
        } catch (SceneError& e) {
            throw SceneError(e.what(), "." + it.key() + e.where);
        }
    }
}

Json writeRecord(const Registry& r, std::type_index t, const void* obj, const WriteContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& f : recordType(r, t).fields) out[f.name] = f.write(obj, ctx);
    return out;
}

void copyRecord(const Registry& r, std::type_index t, void* dst, const void* src) {
    for (const FieldInfo& f : recordType(r, t).fields) f.copy(dst, src);
}

void remapRecord(const Registry& r, std::type_index t, void* obj, const RemapContext& ctx) {
    for (const FieldInfo& f : recordType(r, t).fields) f.remap(obj, ctx);
}

} // namespace detail

template <size_t N> static void readFloats(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) detail::expected(what, j);
    for (size_t i = 0; i < N; ++i) out[i] = detail::readNumber(j[i]);
}

void FieldTraits<Vec2>::read(const Json& j, Vec2& v, ReadContext&) { readFloats<2>(j, &v.x, "[x, y]"); }

void FieldTraits<Vec3>::read(const Json& j, Vec3& v, ReadContext&) { readFloats<3>(j, &v.x, "[x, y, z]"); }

void FieldTraits<Quat>::read(const Json& j, Quat& v, ReadContext&) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        readFloats<4>(j, q, "[x, y, z, w]");
        v = glm::normalize(Quat(q[3], q[0], q[1], q[2]));
        return;
    }
    Vec3 e;
    readFloats<3>(j, &e.x, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    v = quatFromEuler(e);
}

void FieldTraits<Color>::read(const Json& j, Color& v, ReadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) detail::expected("a colour \"#rrggbb\"", j);
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::expected("a colour [r, g, b, a]", j);
    v.r = detail::readNumber(j[0]);
    v.g = detail::readNumber(j[1]);
    v.b = detail::readNumber(j[2]);
    v.a = j.size() == 4 ? detail::readNumber(j[3]) : 1.0f;
}

void FieldTraits<std::vector<bool>>::read(const Json& j, std::vector<bool>& v, ReadContext&) {
    if (!j.is_array()) detail::expected("a list", j);
    std::vector<bool> out;
    for (const Json& x : j) {
        if (!x.is_boolean()) detail::expected("true or false", x);
        out.push_back(x.get<bool>());
    }
    v = std::move(out);
}

// ---- events -------------------------------------------------------------------

static Value readArgument(const Json& j, ArgKind kind, ReadContext& ctx) {
    switch (kind) {
    case ArgKind::None: return {};
    case ArgKind::Bool: {
        bool b;
        FieldTraits<bool>::read(j, b, ctx);
        return b;
    }
    case ArgKind::Int: {
        int i;
        FieldTraits<int>::read(j, i, ctx);
        return i;
    }
    case ArgKind::Float: return detail::readNumber(j);
    case ArgKind::String: {
        std::string s;
        FieldTraits<std::string>::read(j, s, ctx);
        return s;
    }
    case ArgKind::Object: {
        Handle<GameObject> g;
        FieldTraits<Handle<GameObject>>::read(j, g, ctx);
        return g;
    }
    }
    return {};
}

void FieldTraits<Event>::read(const Json& j, Event& v, ReadContext& ctx) {
    if (!j.is_array()) detail::expected("a list of bindings", j);
    std::vector<EventBinding> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string at = "[" + std::to_string(i) + "]";
        try {
            if (!b.is_object()) detail::expected("a binding {\"target\", \"component\", \"operation\"}", b);
            for (auto it = b.begin(); it != b.end(); ++it) {
                static const char* known[] = {"target", "component", "operation", "argument", "dynamic"};
                if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                    throw SceneError("unknown key of a binding", "." + it.key());
            }
            if (!b.contains("target")) throw SceneError("a binding needs a \"target\"");
            if (!b.contains("operation") || !b["operation"].is_string())
                throw SceneError("a binding needs an \"operation\" name");
            EventBinding e;
            e.component = b.value("component", std::string("GameObject"));
            e.operation = b["operation"].get<std::string>();
            const TypeInfo* type = ctx.registry.find(e.component);
            if (!type || type->isRecord) throw SceneError("unknown component type \"" + e.component + "\"", ".component");
            e.op = type->operation(e.operation);
            if (!e.op)
                throw SceneError("\"" + e.component + "\" has no operation \"" + e.operation + "\"", ".operation");
            if (!b["target"].is_object() || !b["target"].contains("ref"))
                detail::expected("a reference {\"ref\": \"id\"}", b["target"]);
            if (!b["target"]["ref"].is_string()) detail::expected("a reference {\"ref\": \"id\"}", b["target"]);
            std::string id = b["target"]["ref"].get<std::string>();
            Object* go = ctx.resolveObject(id);
            e.target = e.component == "GameObject" ? go : detail::componentNamed(go, e.component);
            if (!e.target) throw SceneError("\"" + id + "\" has no component " + e.component, ".target");
            e.dynamic = b.value("dynamic", false);
            if (b.contains("argument")) {
                try {
                    e.argument = readArgument(b["argument"], e.op->arg, ctx);
                } catch (SceneError& err) {
                    throw SceneError(err.what(), ".argument" + err.where);
                }
            } else if (e.op->arg != ArgKind::None && !e.dynamic) {
                throw SceneError(std::string("operation \"") + e.operation + "\" takes a " +
                                 argKindName(e.op->arg) + " \"argument\"");
            }
            out.push_back(std::move(e));
        } catch (SceneError& err) {
            throw SceneError(err.what(), at + err.where);
        }
    }
    v.bindings = std::move(out);
}

Json FieldTraits<Event>::write(const Event& v, const WriteContext& ctx) {
    Json out = Json::array();
    for (const EventBinding& b : v.bindings) {
        Json j{{"target", {{"ref", ctx.idOf(b.target.get())}}},
               {"component", b.component},
               {"operation", b.operation}};
        if (b.dynamic) j["dynamic"] = true;
        std::visit(
            [&](auto&& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Handle<GameObject>>) {
                    if (a) j["argument"] = {{"ref", ctx.idOf(a.get())}};
                } else if constexpr (!std::is_same_v<A, std::monostate>) {
                    j["argument"] = a;
                }
            },
            b.argument);
        out.push_back(std::move(j));
    }
    return out;
}

void FieldTraits<Event>::remap(Event& v, const RemapContext& ctx) {
    for (EventBinding& b : v.bindings) {
        if (Object* o = ctx.lookup(b.target.get())) b.target = o;
        if (auto* g = std::get_if<Handle<GameObject>>(&b.argument))
            if (Object* o = ctx.lookup(g->get())) *g = static_cast<GameObject*>(o);
    }
}

} // namespace tg
