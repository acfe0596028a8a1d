// The argument an operation bound in scene data or invoked by name receives.
#pragma once
#include <string>
#include <variant>

#include "platform/core/handle.h"

namespace tg {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

const char* argKindName(ArgKind kind);
ArgKind argKindOf(const Value& v);

} // namespace tg
