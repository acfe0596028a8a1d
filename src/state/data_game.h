// The one holder of the state that outlives scenes and restarts: money, owned vehicles, wheel set.
#pragma once
#include <array>
#include <vector>

#include "platform/core/world.h"

class DataGame : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    std::vector<tg::Handle<tg::GameObject>> Datas;

    // Class-wide state, in the order it is declared in the game. All start at zero.
    inline static float SuspensionRear = 0;
    inline static float SuspensionFront = 0;
    inline static float Result = 0; // the player's money
    inline static int RodasIndex = 0;
    inline static int IndexCaixas = 0;
    inline static int SelectionIndexCar = 0;
    inline static bool Carro1 = false, Carro2 = false, Carro3 = false, Carro4 = false,
                       Carro5 = false, Carro6 = false, Carro7 = false, Carro8 = false,
                       Carro9 = false, Carro10 = false, Carro11 = false, Carro12 = false,
                       Carro13 = false, Carro14 = false, Carro15 = false;
    inline static float Carro1Float = 0, Carro2Float = 0, Carro3Float = 0, Carro4Float = 0,
                        Carro5Float = 0, Carro6Float = 0, Carro7Float = 0, Carro8Float = 0,
                        Carro9Float = 0, Carro10Float = 0, Carro11Float = 0, Carro12Float = 0,
                        Carro13Float = 0, Carro14Float = 0, Carro15Float = 0;
    inline static bool Fixa = false, Media = false, Baixa = false, Original = false;
    inline static float FixaFloat = 0, MediaFloat = 0, BaixaFloat = 0, OriginalFloat = 0;
    inline static bool UsarFixa = false, UsarMedia = false, UsarBaixa = false, UsarOriginal = false;
    inline static float UsarFixaFloat = 0, UsarMediaFloat = 0, UsarBaixaFloat = 0,
                        UsarOriginalFloat = 0;

    // Vehicle n (1..15) by number, for code that walks all of them.
    static float& carroFloat(int n);
    static bool& carro(int n);
    // Back to the values of a fresh program start (tests run many starts in one process).
    static void resetState();

    void Awake() override;
    void Start() override;
};
