// The money display and the game's fixed money changes (rewards, bonus, toll).
#pragma once
#include "platform/core/world.h"
#include "platform/ui/text.h"

class Dinheiro : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    tg::Handle<tg::Text> MoneyUI;

    void Update() override;

    void DINHEIROPOW();
    void VIAGEM4100();
    void VIAGEM6700();
    void VIAGEM8200();
    void VIAGEM9800();
    void VIAGEM9300();
    void VIAGEM7400();
    void ANUNCIO50();
    void PEDAGIO100();
    void VIAGEM6200();
    void VIAGEM7800();
    void VIAGEM11000();
    void VIAGEM10500();
    void RECOMPENSANATAL();
};
