// Puts the chosen vehicle back where it was last saved, then saves the truck's pose on a timer.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class Registry;
class Transform;
} // namespace tg

class Instantiate : public tg::Behaviour {
public:
    std::vector<tg::Handle<tg::Transform>> Veiculos;
    int Escolhido = 0;
    int TempoEntreSave = 5; // seconds between two saves

    void Escolher(int index);
    void Carregar();
    void Save();

    static void registerType(tg::Registry& r);

private:
    tg::Handle<tg::Transform> player; // the object tagged "NewSave"
    std::string NomeCaminhao;         // its name: the prefix of the pose keys
};
