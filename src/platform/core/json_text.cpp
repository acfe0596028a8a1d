// Nesting is measured on the text before the library sees it, so nothing recurses deeply.
#include "platform/core/json_text.h"

namespace tg {

namespace {

// The deepest nesting of lists and objects, counted outside strings; stops past the limit.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxJsonDepth)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The library's messages quote the offending token whole; a megabyte of digits stays short.
std::string cut(std::string s, size_t limit) {
    if (s.size() > limit)
        s = s.substr(0, limit - 3) + "...";
    return s;
}

template <class J> std::string parseInto(const std::string& text, J& out) {
    if (nestingDepth(text) > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    try {
        out = J::parse(text);
    } catch (const typename J::exception& e) {
        // Parse errors and numbers too large for a double alike.
        out = nullptr;
        return "not valid JSON (" + cut(e.what(), 160) + ")";
    }
    return "";
}

// A cut may split a UTF-8 sequence; the library would throw on it, so it writes a stand-in.
std::string quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

class Writer {
public:
    explicit Writer(size_t limit) : limit_(limit) {}

    // False once the limit is passed: every caller stops there.
    bool value(const Json& j) {
        if (full())
            return false;
        if (j.is_array()) {
            add("[");
            bool first = true;
            for (const Json& x : j) {
                if (!first && !add(","))
                    return false;
                first = false;
                if (!value(x))
                    return false;
            }
            return add("]");
        }
        if (j.is_object()) {
            add("{");
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first && !add(","))
                    return false;
                first = false;
                if (!add(quoted(cut(it.key(), limit_))) || !add(":") || !value(it.value()))
                    return false;
            }
            return add("}");
        }
        if (j.is_string())
            return add(quoted(cut(j.get_ref<const std::string&>(), limit_ + 1)));
        return add(j.dump());
    }

    std::string text() const {
        return out_.size() > limit_ ? out_.substr(0, limit_ - 3) + "..." : out_;
    }

private:
    bool full() const { return out_.size() > limit_; }
    bool add(const std::string& s) {
        out_ += s;
        return !full();
    }

    size_t limit_;
    std::string out_;
};

} // namespace

std::string parseJson(const std::string& text, Json& out) {
    return parseInto(text, out);
}

std::string parseJson(const std::string& text, nlohmann::ordered_json& out) {
    return parseInto(text, out);
}

std::string shortJson(const Json& j, size_t limit) {
    Writer w(std::max<size_t>(limit, 4));
    w.value(j);
    return w.text();
}

} // namespace tg
