// Text input field: typing and pasting at a caret, the typed text readable, shown on its text
// widget.
#pragma once
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace tg {

class Registry;
class Text;

// The system clipboard as the fields paste from it; the window provides `read`.
struct Clipboard {
    std::function<std::string()> read;
    std::string text() const { return read ? read() : std::string(); }
};

class InputField : public Component {
public:
    std::string text;       // what the player typed
    int characterLimit = 0; // characters, not bytes; 0: no limit
    bool interactable = true;
    Handle<Text> textComponent; // shows `text`
    Handle<Text> placeholder;   // shown while `text` is empty
    Event onValueChanged;       // the new text, on every change
    Event onEndEdit;            // the text, when the player leaves the field

    // Inserts at the caret (the end, unless moved), within the limit; typing and pasting both land
    // here.
    void type(const std::string& s);
    // Removes the character before the caret.
    void backspace();
    // Byte index in `text`, always on a character boundary.
    int caretPosition() const;
    void setCaretPosition(int byteIndex);
    void moveCaret(int characters);

    // Shows `text` on the text widget (and the placeholder when empty); the widget system calls it
    // every frame.
    void refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void registerType(Registry& r);

private:
    void changed(const std::string& before);
    int caret_ = -1; // -1: at the end
};

} // namespace tg
