// Fields as JSON, by the shape of the member: numbers, vectors, colours, references,
// lists, records, enums and event bindings; and remapping references inside clones.
#include "platform/core/field_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/json_text.h"

namespace tg {

namespace detail {

// Throws every time, so callers go on after it as if the check had passed, with no else or return.
void expected(const char* what, const Json& got) {
    throw SceneError(std::string("expected ") + what + ", found " + shortJson(got));
}

// The range is checked while the value is still a double, because narrowing one too large for a
// float is undefined. 1e39 is refused here.
float readNumber(const Json& j) {
    if (!j.is_number())
        expected("a number", j);
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        expected("a number within the range of a float", j);
    return static_cast<float>(d);
}

// Unsigned numbers are tested first and compared as 64-bit unsigned, since a huge one read as
// signed could wrap into range. A number with a decimal point fails even when whole, such as 3.0.
int readInt(const Json& j) {
    using Limits = std::numeric_limits<int>;
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(Limits::max())
                : j.is_number_integer()
                    ? j.get<int64_t>() >= Limits::min() && j.get<int64_t>() <= Limits::max()
                    : false;
    // Two messages: 3000000000 is a whole number but too large, so it gets the range; 2.5 or a
    // string is told only that a whole number is needed.
    if (!fits)
        expected(j.is_number_integer() ? "a whole number from -2147483648 to 2147483647"
                                       : "a whole number",
                 j);
    return static_cast<int>(j.get<int64_t>());
}

} // namespace detail

namespace {

using Kind = FieldCodec::Kind;

// On a scene object: its component of that type (or a subtype).
Object* componentNamed(Object* gameObject, const std::string& typeName) {
    // The cast is unchecked, so callers must pass a GameObject. With several matching components
    // the first in the object's list wins; destroyed ones are passed over.
    auto* g = static_cast<GameObject*>(gameObject);
    for (auto& c : g->components())
        if (!c->destroyed() && c->type() && c->type()->isA(typeName))
            return c.get();
    return nullptr;
}

// Throws rather than returning null, so callers can use the result directly.
const TypeInfo& recordType(const Registry& r, const std::type_info& t) {
    const TypeInfo* info = r.find(std::type_index(t));
    if (!info)
        throw SceneError(std::string("internal: unregistered record type ") + t.name());
    return *info;
}

// Writes N floats in a row from `out`, so a vector's members must lie next to each other, starting
// at x. The length must match exactly: [1, 2] is no Vec3. A bad entry throws after the earlier
// ones were stored.
template <size_t N> void readFloats(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N)
        detail::expected(what, j);
    for (size_t i = 0; i < N; ++i)
        out[i] = detail::readNumber(j[i]);
}

bool readBool(const Json& j) {
    if (!j.is_boolean())
        detail::expected("true or false", j);
    return j.get<bool>();
}

std::string readString(const Json& j) {
    if (!j.is_string())
        detail::expected("a string", j);
    return j.get<std::string>();
}

// Quaternions are written as Euler degrees [x, y, z] or as [x, y, z, w].
Quat readQuat(const Json& j) {
    // The number of entries picks the form. The file puts w last while the constructor takes it
    // first, hence q[3] in front. Normalising lets the file hold any scale: [0, 0, 0, 2] becomes
    // the identity rotation.
    if (j.is_array() && j.size() == 4) {
        float q[4];
        readFloats<4>(j, q, "[x, y, z, w]");
        return glm::normalize(Quat(q[3], q[0], q[1], q[2]));
    }
    Vec3 e;
    // Any other length ends up here and fails with a message that names both forms.
    readFloats<3>(j, &e.x, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    return quatFromEuler(e);
}

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color readColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads the two digits at `at` as 0..255 and scales them to 0..1. "#ff8000" gives 1,
        // 128/255 (about 0.502) and 0, with alpha 1 as there is no fourth pair.
        auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        // The whole string is checked before `hex` runs, because stoi would accept a sign or a
        // leading space, and throws its own exception type on text without digits.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            detail::expected("a colour \"#rrggbb\"", j);
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        detail::expected("a colour [r, g, b, a]", j);
    return {detail::readNumber(j[0]), detail::readNumber(j[1]), detail::readNumber(j[2]),
            j.size() == 4 ? detail::readNumber(j[3]) : 1.0f};
}

std::string enumChoices(const FieldCodec& c) {
    std::string out = "one of";
    for (size_t i = 0; i < c.nameCount; ++i)
        out += std::string(" \"") + c.names[i] + "\"";
    return out;
}

// Enums are whole numbers; those with names take the name or its number.
void readEnum(const FieldCodec& c, void* v, const Json& j) {
    // Without names there is no known range, so any int is taken.
    if (!c.names)
        return c.setInt(v, detail::readInt(j));
    if (j.is_number_integer()) {
        int i = detail::readInt(j);
        // With names, a number must be the index of one: for three names 0 to 2 pass and 3 is
        // refused.
        if (i < 0 || i >= static_cast<int>(c.nameCount))
            detail::expected(enumChoices(c).c_str(), j);
        return c.setInt(v, i);
    }
    if (j.is_string())
        for (size_t i = 0; i < c.nameCount; ++i)
            if (j.get<std::string>() == c.names[i])
                return c.setInt(v, static_cast<int>(i));
    // Reached by a string that matches no name exactly, case included, and by every other kind of
    // JSON, fractions too.
    detail::expected(enumChoices(c).c_str(), j);
}

// References: {"ref": "objectId"} or {"ref": "objectId", "component": "Text"}, or null.
void readHandle(const FieldCodec& c, void* v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        c.setRef(v, nullptr);
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        detail::expected("a reference {\"ref\": \"id\"}", j);
    std::string id = j["ref"].get<std::string>();
    std::string comp = j.value("component", std::string());
    Object* go = ctx.resolveObject(id);
    bool found = false;
    // setRef tells whether the object fits the field's type. A named component is the only
    // candidate; without a name the object itself is tried, then its components in order until one
    // fits. So a field for a component type can be filled from the object's id alone.
    if (!comp.empty()) {
        Object* named = componentNamed(go, comp);
        if (!named)
            throw SceneError("\"" + id + "\" has no component " + comp);
        found = c.setRef(v, named);
    } else if (!(found = c.setRef(v, go))) {
        for (auto& k : static_cast<GameObject*>(go)->components())
            if (!k->destroyed() && (found = c.setRef(v, k.get())))
                break;
    }
    if (!found)
        throw SceneError("\"" + id + "\" has nothing of the field's type");
}

void readList(const FieldCodec& c, void* v, const Json& j, ReadContext& ctx) {
    if (!j.is_array())
        detail::expected("a list", j);
    // Fresh elements: what the file leaves out of one is the element's default.
    c.resize(v, 0);
    c.resize(v, j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            readValue(*c.element, c.at(v, i), j[i], ctx);
        } catch (SceneError& e) {
            // The path to the error grows from the inside out: each level puts its own part before
            // what the deeper one reported, as in "[2].speed" for a field of the third element.
            throw SceneError(e.what(), "[" + std::to_string(i) + "]" + e.where);
        }
    }
}

// Only keys present in the JSON are applied, so other fields keep the value the record already
// had. Reading is not all or nothing: keys handled before a failing one stay applied.
void readRecord(const FieldCodec& c, void* v, const Json& j, ReadContext& ctx) {
    const TypeInfo& info = recordType(ctx.registry, *c.record);
    if (!j.is_object())
        detail::expected("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.field(it.key());
        if (!f)
            throw SceneError("unknown field of " + info.name, "." + it.key());
        try {
            readField(*f, v, it.value(), ctx);
        } catch (SceneError& e) {
            throw SceneError(e.what(), "." + it.key() + e.where);
        }
    }
}

// The operation's declared kind decides how the JSON is read, not the JSON's own type. For None
// the JSON is not looked at.
Value readArgument(const Json& j, ArgKind kind, ReadContext& ctx) {
    switch (kind) {
    case ArgKind::None:
        return {};
    case ArgKind::Bool:
        return readBool(j);
    case ArgKind::Int:
        return detail::readInt(j);
    case ArgKind::Float:
        return detail::readNumber(j);
    case ArgKind::String:
        return readString(j);
    case ArgKind::Object: {
        Handle<GameObject> g;
        // Goes through the ordinary reference reading, so null is accepted and gives an empty
        // handle.
        readValue(codecFor<Handle<GameObject>>(), &g, j, ctx);
        return g;
    }
    }
    return {};
}

// [{"target": {"ref": "id"}, "component": "Dinheiro", "operation": "VIAGEM4100", "argument": 3}]
void readEvent(Event& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array())
        detail::expected("a list of bindings", j);
    // Bindings are gathered here and handed over only after the last one passes, so a failed read
    // leaves the event's old bindings in place. Listeners added in code are not touched.
    std::vector<EventBinding> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string at = "[" + std::to_string(i) + "]";
        try {
            if (!b.is_object())
                detail::expected("a binding {\"target\", \"component\", \"operation\"}", b);
            for (auto it = b.begin(); it != b.end(); ++it) {
                // An unknown key is an error, so a misspelt "argument" is reported instead of
                // being ignored.
                static const char* known[] = {"target", "component", "operation", "argument",
                                              "dynamic"};
                if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                    throw SceneError("unknown key of a binding", "." + it.key());
            }
            if (!b.contains("target"))
                throw SceneError("a binding needs a \"target\"");
            if (!b.contains("operation") || !b["operation"].is_string())
                throw SceneError("a binding needs an \"operation\" name");
            EventBinding e;
            e.component = b.value("component", std::string("GameObject"));
            e.operation = b["operation"].get<std::string>();
            const TypeInfo* type = ctx.registry.find(e.component);
            if (!type || type->isRecord)
                throw SceneError("unknown component type \"" + e.component + "\"", ".component");
            // Looked up once here and kept as a pointer, so Event::invoke needs no search by name;
            // it skips bindings whose `op` is null.
            e.op = type->operation(e.operation);
            if (!e.op)
                throw SceneError("\"" + e.component + "\" has no operation \"" + e.operation + "\"",
                                 ".operation");
            // Unlike a reference field, a binding's target may not be null.
            if (!b["target"].is_object() || !b["target"].contains("ref"))
                detail::expected("a reference {\"ref\": \"id\"}", b["target"]);
            if (!b["target"]["ref"].is_string())
                detail::expected("a reference {\"ref\": \"id\"}", b["target"]);
            std::string id = b["target"]["ref"].get<std::string>();
            Object* go = ctx.resolveObject(id);
            // "GameObject" names the object itself, which is not in its own component list, so it
            // is not searched for there.
            e.target = e.component == "GameObject" ? go : componentNamed(go, e.component);
            if (!e.target)
                throw SceneError("\"" + id + "\" has no component " + e.component, ".target");
            e.dynamic = b.value("dynamic", false);
            // A stored argument is read and checked even when the binding is dynamic, though
            // Event::invoke then passes the event's value instead.
            if (b.contains("argument")) {
                try {
                    e.argument = readArgument(b["argument"], e.op->arg, ctx);
                } catch (SceneError& err) {
                    throw SceneError(err.what(), ".argument" + err.where);
                }
            } else if (e.op->arg != ArgKind::None && !e.dynamic) {
                // Leaving the argument out is fine for an operation that takes none and for a
                // dynamic binding, which gets its value at the call. Otherwise it fails at load,
                // as Event::invoke would silently skip a mismatched kind.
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

Json writeEvent(const Event& v, const WriteContext& ctx) {
    Json out = Json::array();
    for (const EventBinding& b : v.bindings) {
        Json j{{"target", {{"ref", ctx.idOf(b.target.get())}}},
               {"component", b.component},
               {"operation", b.operation}};
        // Written only when true, since reading takes a missing key as false.
        if (b.dynamic)
            j["dynamic"] = true;
        // Picks the JSON form by the type held: an object becomes a {"ref"} like any reference, an
        // empty value adds no key, and the plain types convert directly.
        std::visit(
            [&](auto&& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Handle<GameObject>>) {
                    if (a)
                        j["argument"] = {{"ref", ctx.idOf(a.get())}};
                } else if constexpr (!std::is_same_v<A, std::monostate>) {
                    j["argument"] = a;
                }
            },
            b.argument);
        out.push_back(std::move(j));
    }
    return out;
}

// Nothing checks this cast: the codec's kind must match the real type of the member behind `v`.
template <class T> T& as(void* v) {
    return *static_cast<T*>(v);
}
template <class T> const T& as(const void* v) {
    return *static_cast<const T*>(v);
}

// Walks a value and swaps each reference for which `lookup` has an answer. When it has none, the
// reference keeps its present object, so links to things outside the clone survive.
void remapValue(const FieldCodec& c, void* v, const RemapContext& ctx) {
    switch (c.kind) {
    case Kind::Handle:
        if (Object* o = ctx.lookup(c.getRef(v)))
            c.setRef(v, o);
        break;
    case Kind::List:
        for (size_t i = 0, n = c.size(v); i < n; ++i)
            remapValue(*c.element, c.at(v, i), ctx);
        break;
    case Kind::Record:
        // A record's fields are found through the registry; without one the record is left as it
        // is. FieldInfo::remap comes back to this function, so nesting may go to any depth.
        if (ctx.registry)
            for (const FieldInfo& f : recordType(*ctx.registry, *c.record).fields)
                f.remap(v, ctx);
        break;
    case Kind::Event:
        // A binding can hold two references, its target and an object argument, and they are
        // remapped independently.
        for (EventBinding& b : as<Event>(v).bindings) {
            if (Object* o = ctx.lookup(b.target.get()))
                b.target = o;
            if (auto* g = std::get_if<Handle<GameObject>>(&b.argument))
                if (Object* o = ctx.lookup(g->get()))
                    *g = static_cast<GameObject*>(o);
        }
        break;
    default:
        break;
    }
}

} // namespace

// The codec's kind selects the reader, and lists and records come back here for their parts. Bad
// input leaves as a SceneError, with the path added on the way out.
void readValue(const FieldCodec& c, void* v, const Json& j, ReadContext& ctx) {
    switch (c.kind) {
    case Kind::Bool:
        as<bool>(v) = readBool(j);
        return;
    case Kind::Int:
        as<int>(v) = detail::readInt(j);
        return;
    case Kind::Float:
        as<float>(v) = detail::readNumber(j);
        return;
    case Kind::String:
        as<std::string>(v) = readString(j);
        return;
    case Kind::Vec2:
        return readFloats<2>(j, &as<Vec2>(v).x, "[x, y]");
    case Kind::Vec3:
        return readFloats<3>(j, &as<Vec3>(v).x, "[x, y, z]");
    case Kind::Quat:
        as<Quat>(v) = readQuat(j);
        return;
    case Kind::Color:
        as<Color>(v) = readColor(j);
        return;
    // A kind of its own because vector<bool> packs its bits: an element has no address for the
    // list code to read into. The old list is replaced only once every entry has passed.
    case Kind::BoolList: {
        if (!j.is_array())
            detail::expected("a list", j);
        std::vector<bool> out;
        for (const Json& x : j)
            out.push_back(readBool(x));
        as<std::vector<bool>>(v) = std::move(out);
        return;
    }
    case Kind::Event:
        return readEvent(as<Event>(v), j, ctx);
    case Kind::Enum:
        return readEnum(c, v, j);
    case Kind::Handle:
        return readHandle(c, v, j, ctx);
    case Kind::List:
        return readList(c, v, j, ctx);
    case Kind::Record:
        return readRecord(c, v, j, ctx);
    case Kind::Custom:
        return c.custom->read(v, j, ctx);
    }
}

Json writeValue(const FieldCodec& c, const void* v, const WriteContext& ctx) {
    switch (c.kind) {
    case Kind::Bool:
        return as<bool>(v);
    case Kind::Int:
        return as<int>(v);
    case Kind::Float:
        return as<float>(v);
    case Kind::String:
        return as<std::string>(v);
    case Kind::Vec2:
        return Json::array({as<Vec2>(v).x, as<Vec2>(v).y});
    case Kind::Vec3:
        return Json::array({as<Vec3>(v).x, as<Vec3>(v).y, as<Vec3>(v).z});
    // Written in the four-number form, w last, which readQuat tells from Euler degrees by its
    // length, so no angles are worked out in between.
    case Kind::Quat: {
        const Quat& q = as<Quat>(v);
        return Json::array({q.x, q.y, q.z, q.w});
    }
    case Kind::Color: {
        const Color& k = as<Color>(v);
        return Json::array({k.r, k.g, k.b, k.a});
    }
    case Kind::BoolList:
        return Json(as<std::vector<bool>>(v));
    case Kind::Event:
        return writeEvent(as<Event>(v), ctx);
    case Kind::Enum: {
        int i = c.getInt(v);
        // The bounds are checked before indexing, so a value outside the names is written as its
        // number, as nameless enums are.
        if (c.names && i >= 0 && static_cast<size_t>(i) < c.nameCount)
            return c.names[i];
        return i;
    }
    case Kind::Handle: {
        Object* o = c.getRef(v);
        if (!o)
            return nullptr;
        return Json{{"ref", ctx.idOf(o)}};
    }
    case Kind::List: {
        Json a = Json::array();
        // `at` is called with a non-const pointer, hence the cast; the elements are only read.
        void* m = const_cast<void*>(v);
        for (size_t i = 0, n = c.size(v); i < n; ++i)
            a.push_back(writeValue(*c.element, c.at(m, i), ctx));
        return a;
    }
    case Kind::Record: {
        Json out = Json::object();
        // Writes every registered field, those still at their default included.
        for (const FieldInfo& f : recordType(ctx.registry, *c.record).fields)
            out[f.name] = writeField(f, v, ctx);
        return out;
    }
    case Kind::Custom:
        return c.custom->write(v, ctx);
    }
    return nullptr;
}

// `member` turns the owner's address into the field's own, which is what the codec works on.
void readField(const FieldInfo& f, void* owner, const Json& j, ReadContext& ctx) {
    readValue(*f.codec, f.member(owner), j, ctx);
}

Json writeField(const FieldInfo& f, const void* owner, const WriteContext& ctx) {
    return writeValue(*f.codec, f.member(const_cast<void*>(owner)), ctx);
}

// Remaps one field of `owner`; remapValue calls it for each field of a nested record.
void FieldInfo::remap(void* owner, const RemapContext& ctx) const {
    remapValue(*codec, member(owner), ctx);
}

} // namespace tg
