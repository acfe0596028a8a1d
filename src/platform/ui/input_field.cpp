// Text field editing, by UTF-8 characters so that a limit or a backspace never splits one.
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace tg {

namespace {

// Edits a field's text at a caret held as a byte index, while limits and moves count whole UTF-8
// characters, told apart by their continuation bytes. Typing, pasting and backspace end in
// changed(), which updates the widgets and then tells the listeners. Since code may replace the
// public text at any time, each edit first takes the caret from caretPosition(), which brings it
// back to a valid boundary.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characters(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

// The byte index just past the first `n` characters of `s`.
size_t bytesOf(const std::string& s, size_t n) {
    // For "aéb" and n = 2 the result is 3, as "é" takes two bytes; an n beyond the end gives the
    // whole size.
    size_t i = 0;
    while (i < s.size() && n > 0) {
        ++i;
        while (i < s.size() && continuation(s[i]))
            ++i;
        --n;
    }
    return i;
}

} // namespace

int InputField::caretPosition() const {
    if (caret_ < 0 || caret_ > static_cast<int>(text.size()))
        return static_cast<int>(text.size());
    int c = caret_;
    while (c > 0 && continuation(text[c]))
        --c; // the text may have been replaced by code
    return c;
}

// Stores a definite index, so the caret no longer follows the end when code lengthens the text. In
// "é", index 1 falls inside the character and becomes 0.
void InputField::setCaretPosition(int byteIndex) {
    caret_ = std::clamp(byteIndex, 0, static_cast<int>(text.size()));
    caret_ = caretPosition();
}

void InputField::moveCaret(int chars) {
    int c = caretPosition();
    for (; chars > 0 && c < static_cast<int>(text.size()); --chars)
        do
            ++c;
        while (c < static_cast<int>(text.size()) && continuation(text[c]));
    for (; chars < 0 && c > 0; ++chars)
        do
            --c;
        while (c > 0 && continuation(text[c]));
    caret_ = c;
}

void InputField::type(const std::string& s) {
    if (s.empty())
        return;
    std::string before = text;
    std::string insert = s;
    if (characterLimit > 0) {
        // Compared before subtracting because the sizes are unsigned and would wrap. With a limit
        // of 5 and 3 characters present, pasting "wxyz" inserts "wx"; text already over the limit
        // is not shortened.
        size_t room = characters(text) >= static_cast<size_t>(characterLimit)
                          ? 0
                          : static_cast<size_t>(characterLimit) - characters(text);
        insert.resize(bytesOf(insert, room));
    }
    size_t at = static_cast<size_t>(caretPosition());
    text.insert(at, insert);
    caret_ = static_cast<int>(at + insert.size());
    changed(before);
}

void InputField::backspace() {
    int end = caretPosition();
    if (end == 0)
        return;
    std::string before = text;
    // Steps back over continuation bytes to the character's first byte, so "é" loses both of its
    // bytes at once.
    int start = end - 1;
    while (start > 0 && continuation(text[start]))
        --start;
    text.erase(start, end - start);
    caret_ = start;
    changed(before);
}

void InputField::changed(const std::string& before) {
    if (text == before)
        return;
    // The widgets are updated first, so listeners find them already showing the new text.
    refresh();
    onValueChanged.invoke(Value(text));
}

void InputField::refresh() {
    if (Text* t = textComponent.get())
        t->setText(text);
    if (Text* p = placeholder.get())
        p->setEnabled(text.empty());
}

// Refreshed every frame while switched on: the widgets' input keeps it in its list.
void InputField::OnEnable() {
    if (WidgetEvents* w = world().service<WidgetEvents>())
        w->fields().join(this);
}

// Once out of the list the field is no longer refreshed; if it had the focus, the next update ends
// its edit.
void InputField::OnDisable() {
    if (WidgetEvents* w = world().service<WidgetEvents>())
        w->fields().leave(this);
}

void InputField::registerType(Registry& r) {
    r.component<InputField>("InputField")
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit);
}

} // namespace tg
