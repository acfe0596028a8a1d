// Argument kinds of bound operations.
#include "platform/core/value.h"

namespace tg {

// Names argument kinds for messages, with "?" for a number outside the enum, and reads the kind of
// a value.
const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "none";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::String:
        return "string";
    case ArgKind::Object:
        return "object";
    }
    return "?";
}

// Holds only while ArgKind follows the order of Value's alternatives: a float has index 3, which
// is ArgKind::Float.
ArgKind argKindOf(const Value& v) {
    return static_cast<ArgKind>(v.index());
}

} // namespace tg
