// Unsaved skin: downloads what was typed.
#include "shop/sistemaskin.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/input_field.h"
#include "shop/carregar_textura.h"

using namespace tg;

void sistemaskin::skin() {
    InputField* field = inputText.get();
    if (!field)
        return;
    // Must be set before the routine is created, since CarregarTextura takes the address from this
    // field.
    url = field->text;
    startRoutine(CarregarTextura());
}

// The leading :: picks the free function; inside the class the member of the same name hides it.
Routine sistemaskin::CarregarTextura() {
    return ::CarregarTextura(Handle<Behaviour>(this), url);
}

void sistemaskin::registerType(Registry& r) {
    r.behaviour<sistemaskin>("sistemaskin")
        .field("url", &sistemaskin::url)
        .field("inputText", &sistemaskin::inputText)
        .operation("skin", &sistemaskin::skin);
}
