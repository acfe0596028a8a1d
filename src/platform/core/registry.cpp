// The type table: types by name and by C++ type, their fields, operations and bases.
#include "platform/core/registry.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {

// Fills and searches the type table. Registry::add creates an entry and indexes it by name and by
// C++ type, and the builder functions then append fields, operations and bases to it. Inherited
// entries are copied into the derived type, so a base has to be complete before a type is built on
// it. Lookups return null for an unknown name or type.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (const auto& o : operations)
        if (o.name == n)
            return &o;
    return nullptr;
}

// Searches the bases recursively, so an indirect base matches too.
bool TypeInfo::isA(const std::string& typeName) const {
    if (name == typeName)
        return true;
    return std::any_of(bases.begin(), bases.end(),
                       [&](const TypeInfo* b) { return b->isA(typeName); });
}

// Returns the old value only if it had to change: with a range of 0.2 to 30, a field holding 50
// becomes 30 and 50 is returned, while 10 stays and gives nullopt.
std::optional<float> FieldInfo::clampToRange(void* owner) const {
    if (!range)
        return std::nullopt;
    void* m = member(owner);
    if (codec->kind == FieldCodec::Kind::Int) {
        int& v = *static_cast<int*>(m);
        int was = v;
        v = std::clamp(v, static_cast<int>(range->min), static_cast<int>(range->max));
        return v == was ? std::nullopt : std::optional<float>(static_cast<float>(was));
    }
    // TypeBuilder accepts a range only for int and float members, so what is not Int here is a
    // float.
    float& v = *static_cast<float*>(m);
    float was = v;
    // NaN is outside every range; it lands on the lower end.
    v = was >= range->min ? std::min(was, range->max) : range->min;
    // NaN is unequal to the lower end that replaced it, so it is reported as changed.
    return v == was ? std::nullopt : std::optional<float>(was);
}

Registry::Registry() {
    componentBase_ = &add("Component", typeid(Component));
    FieldInfo enabled;
    enabled.name = "enabled";
    enabled.codec = &codecFor<bool>();
    enabled.locate = [](const FieldInfo&, void* o) -> void* {
        // The void* was made from an Object*, so it must become an Object* again before the
        // downcast; going straight to Component* could give a wrong address.
        return &static_cast<Component*>(static_cast<Object*>(o))->enabled_;
    };
    // Must come before the first component is registered, because addBase copies the fields
    // present at that moment.
    componentBase_->fields.push_back(enabled);

    component<Transform>("Transform");

    // Uses add rather than component, so this type gets no create function and no "enabled" field.
    gameObject_ = &add("GameObject", typeid(GameObject));
    TypeBuilder<GameObject>(*gameObject_).operation("SetActive", &GameObject::setActive);
}

void TypeBuilderBase::addField(const std::string& name, const FieldCodec& codec, Locate locate,
                               const MemberBytes& pointer) {
    // In a scene file "type" names the component, so no field may take it.
    if (name == "type")
        throw std::logic_error(info_.name + ": a field cannot be called \"type\"");
    FieldInfo f;
    f.name = name;
    f.codec = &codec;
    f.locate = locate;
    f.pointer = pointer;
    info_.fields.push_back(std::move(f));
}

void TypeBuilderBase::setRange(Range range) {
    // Applies to the field added last, so it has to follow its addField directly.
    info_.fields.back().range = range;
}

void TypeBuilderBase::addOperation(const std::string& name, ArgKind arg, Invoke invoke,
                                   const MemberBytes& pointer) {
    OperationInfo op;
    op.name = name;
    op.arg = arg;
    op.invoke = invoke;
    op.pointer = pointer;
    info_.operations.push_back(std::move(op));
}

// A name the type already has is kept and the base's entry of that name is skipped.
void TypeBuilderBase::addBase(const TypeInfo& base) {
    info_.bases.push_back(&base);
    for (const FieldInfo& f : base.fields)
        if (!info_.field(f.name))
            info_.fields.push_back(f);
    for (const OperationInfo& op : base.operations)
        if (!info_.operation(op.name))
            info_.operations.push_back(op);
}

void TypeBuilderBase::setCheck(std::function<std::vector<SceneFault>(const Object&)> rule) {
    info_.check = std::move(rule);
}

TypeInfo& Registry::addComponent(const std::string& name, std::type_index type,
                                 std::shared_ptr<Component> (*create)()) {
    TypeInfo& info = add(name, type);
    info.create = create;
    TypeBuilderBase(info).addBase(*componentBase_);
    return info;
}

TypeInfo& Registry::add(const std::string& name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // The TypeInfo lives on the heap, so this address holds while other types are added; byType_
    // and the bases lists depend on that.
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

} // namespace tg
