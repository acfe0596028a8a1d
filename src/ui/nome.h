// The name panel: asks for the player's name once, shows it and keeps it while online.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class GameObject;
class InputField;
class Registry;
class Text;
} // namespace tg

class Nome : public tg::Behaviour {
public:
    tg::Handle<tg::InputField> nome;
    tg::Handle<tg::GameObject> Erro;
    tg::Handle<tg::GameObject> Nomi;
    inline static std::string NomePlayer; // shared by every panel, from scene to scene
    int Id = 0;
    tg::Handle<tg::Text> NomeTxt;

    void Start() override;
    void Update() override;
    void Ok();

    static void registerType(tg::Registry& r);

private:
    // Only values read from the store or typed here are written back: a scene that started
    // offline must not put its unread ones over the stored name.
    bool known_ = false;
    void showPanel();
};
