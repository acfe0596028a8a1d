// Saved skin: restored at start, replaced and saved on apply.
#include "shop/url_texture.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/input_field.h"
#include "shop/carregar_textura.h"
#include "state/caminhao.h"

using namespace tg;

void URL_texture::Start() {
    ScriptCaminhão = world().findObjectOfType<Caminhão>();
    Caminhão* truck = ScriptCaminhão.get();
    if (!truck)
        return;
    // The record's own first-frame load may not have run yet.
    truck->Start();
    url = truck->UrlSkin;
    startRoutine(CarregarTextura());
}

// The address is saved at once, whether or not the download succeeds.
void URL_texture::skin() {
    InputField* field = inputText.get();
    if (!field)
        return;
    url = field->text;
    startRoutine(CarregarTextura());
    if (Caminhão* truck = ScriptCaminhão.get()) {
        truck->UrlSkin = field->text;
        truck->SaveSkin();
    }
}

Routine URL_texture::CarregarTextura() {
    return ::CarregarTextura(Handle<Behaviour>(this), url);
}

void URL_texture::registerType(Registry& r) {
    r.behaviour<URL_texture>("URL_texture")
        .field("url", &URL_texture::url)
        .field("inputText", &URL_texture::inputText)
        .field("ScriptCaminhão", &URL_texture::ScriptCaminhão)
        .field("UrlSave", &URL_texture::UrlSave)
        .operation("skin", &URL_texture::skin);
}
