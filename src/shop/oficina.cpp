// Workshop steps: next and previous per family, the maximum notice, a store write on every step.
#include "shop/oficina.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "state/caminhao.h"

using namespace tg;

namespace {

// In the order they are loaded.
const Oficina::Family kBuzina{&Caminhão::Buzinas, &Caminhão::Buzina, &Oficina::BuzinaAtual};
const Oficina::Family kFoguinho{&Caminhão::Foguinhos, &Caminhão::Foguinho, &Oficina::FoguinhoAtual};
const Oficina::Family kLanterna{&Caminhão::Lanternas, &Caminhão::Lanterna, &Oficina::LanternaAtual};
const Oficina::Family kProtecao{&Caminhão::Proteções, &Caminhão::Proteção, &Oficina::ProtecaoAtual};
const Oficina::Family kTanque{&Caminhão::Tanques, &Caminhão::Tanque, &Oficina::TanqueAtual};
const Oficina::Family kCapa{&Caminhão::Capas, &Caminhão::Capa, &Oficina::CapaAtual};
const Oficina::Family kFiltro{&Caminhão::Filtros, &Caminhão::Filtro, &Oficina::FiltroAtual};
const Oficina::Family kAntena{&Caminhão::Antenas, &Caminhão::Antena, &Oficina::AntenaAtual};
// Start walks this table to restore the stored choices. The step buttons name their family
// directly, so a family left out here would still step and store, but its choice would not be read
// back or shown at start.
const Oficina::Family* const kFamilies[] = {&kBuzina, &kFoguinho, &kLanterna, &kProtecao,
                                            &kTanque, &kCapa,     &kFiltro,   &kAntena};

} // namespace

// The truck handle is looked up again here, replacing whatever it held before. Without a truck or
// a preference store the indices keep their values and no accessory is switched on or off.
void Oficina::Start() {
    Veiculo = world().findObjectOfType<Caminhão>();
    Caminhão* truck = Veiculo.get();
    Prefs* p = world().service<Prefs>();
    if (!truck || !p)
        return;
    for (const Family* f : kFamilies) {
        // The key comes from the truck object, so the same family can be stored under a different
        // key for another truck.
        int stored = p->getInt(truck->*(f->key));
        int count = static_cast<int>((truck->*(f->alternatives)).size());
        // A list made shorter since the choice was stored: back to the first alternative,
        // stored only once the player steps.
        this->*(f->index) = stored >= 0 && stored < count ? stored : 0;
        // With three alternatives a stored 2 is kept, while a stored 3 or -1 has become 0 by now.
        // An empty list also gives 0, which mostrar then finds off the list.
        mostrar(*f);
    }
}

// Hides the whole family before showing one entry, so the result does not depend on which entry
// was active before. The index must already hold the new choice when this is called.
void Oficina::mostrar(const Family& f) {
    Caminhão* truck = Veiculo.get();
    if (!truck)
        return;
    const auto& list = truck->*(f.alternatives);
    for (const auto& h : list)
        if (GameObject* g = h.get())
            g->setActive(false);
    int i = this->*(f.index);
    // An empty list fails this test even at index 0, and the family then shows nothing.
    if (i >= 0 && i < static_cast<int>(list.size()))
        if (GameObject* g = list[i].get())
            g->setActive(true);
}

// Writes the index as it stands, under the key that Start reads. Without a truck or a store the
// choice lives only in the index field.
void Oficina::guardar(const Family& f) {
    Caminhão* truck = Veiculo.get();
    if (Prefs* p = world().service<Prefs>(); truck && p)
        p->setInt(truck->*(f.key), this->*(f.index));
}

// Steps forward without wrapping round. With three alternatives 0 goes to 1 and 1 to 2; at 2 the
// index stays and the step is refused.
void Oficina::passar(const Family& f) {
    Caminhão* truck = Veiculo.get();
    if (!truck)
        return;
    int& i = this->*(f.index);
    // The size is made an int before 1 is taken off, so an empty list gives -1 and the step is
    // refused; unsigned arithmetic would wrap to a huge limit.
    if (i < static_cast<int>((truck->*(f.alternatives)).size()) - 1) {
        ++i;
        mostrar(f);
    } else if (AparecerAviso) {
        // Runs beside this step, which goes on to store the index without waiting for the notice
        // to end.
        startRoutine(Maximo());
    } else {
        log().info("Maximo");
    }
    if (i <= 0)
        i = 0;
    // Reached on a refused step too, which writes the same index again.
    guardar(f);
}

// The mirror of passar, except that a step back from the first alternative is silent: no notice
// and no log line.
void Oficina::voltar(const Family& f) {
    if (!Veiculo.get())
        return;
    int& i = this->*(f.index);
    if (i <= 0) {
        // Also lifts a negative index to 0, so guardar does not store one.
        i = 0;
    } else {
        --i;
        mostrar(f);
    }
    guardar(f);
}

// Each refusal runs its own notice; an earlier one switches it off at its own end.
Routine Oficina::Maximo() {
    if (GameObject* g = Limite.get())
        g->setActive(true);
    co_await Wait(3);
    // The handle is read again after the wait, because the notice may have gone while the routine
    // was suspended.
    if (GameObject* g = Limite.get())
        g->setActive(false);
}

// Each pair of operations below only picks the family; passar and voltar hold the rules for
// stepping, showing and storing.
void Oficina::PassarBuzina() {
    passar(kBuzina);
}
void Oficina::VoltarBuzina() {
    voltar(kBuzina);
}
void Oficina::PassarFoguinho() {
    passar(kFoguinho);
}
void Oficina::VoltarFoguinho() {
    voltar(kFoguinho);
}
void Oficina::PassarLanterna() {
    passar(kLanterna);
}
void Oficina::VoltarLanterna() {
    voltar(kLanterna);
}
void Oficina::Passarproteçao() {
    passar(kProtecao);
}
void Oficina::Voltarprotecao() {
    voltar(kProtecao);
}
void Oficina::Passartanque() {
    passar(kTanque);
}
void Oficina::VoltarTanque() {
    voltar(kTanque);
}
void Oficina::PassarCapa() {
    passar(kCapa);
}
void Oficina::VoltarCapa() {
    voltar(kCapa);
}
void Oficina::PassarFiltro() {
    passar(kFiltro);
}
void Oficina::VoltarFiltro() {
    voltar(kFiltro);
}
void Oficina::PassarAntena() {
    passar(kAntena);
}
void Oficina::VoltarAntena() {
    voltar(kAntena);
}

// The strings are separate from the C++ names, so renaming a method does not rename its operation.
// Spellings such as "Passarproteçao" and "Voltarprotecao" differ, and each string must stay as
// whatever refers to it expects.
void Oficina::registerType(Registry& r) {
    r.behaviour<Oficina>("Oficina")
        .field("Veiculo", &Oficina::Veiculo)
        .field("Limite", &Oficina::Limite)
        .field("AparecerAviso", &Oficina::AparecerAviso)
        .field("BuzinaAtual", &Oficina::BuzinaAtual)
        .field("FoguinhoAtual", &Oficina::FoguinhoAtual)
        .field("LanternaAtual", &Oficina::LanternaAtual)
        .field("ProtecaoAtual", &Oficina::ProtecaoAtual)
        .field("TanqueAtual", &Oficina::TanqueAtual)
        .field("CapaAtual", &Oficina::CapaAtual)
        .field("FiltroAtual", &Oficina::FiltroAtual)
        .field("AntenaAtual", &Oficina::AntenaAtual)
        .operation("PassarBuzina", &Oficina::PassarBuzina)
        .operation("VoltarBuzina", &Oficina::VoltarBuzina)
        .operation("PassarFoguinho", &Oficina::PassarFoguinho)
        .operation("VoltarFoguinho", &Oficina::VoltarFoguinho)
        .operation("PassarLanterna", &Oficina::PassarLanterna)
        .operation("VoltarLanterna", &Oficina::VoltarLanterna)
        .operation("Passarproteçao", &Oficina::Passarproteçao)
        .operation("Voltarprotecao", &Oficina::Voltarprotecao)
        .operation("Passartanque", &Oficina::Passartanque)
        .operation("VoltarTanque", &Oficina::VoltarTanque)
        .operation("PassarCapa", &Oficina::PassarCapa)
        .operation("VoltarCapa", &Oficina::VoltarCapa)
        .operation("PassarFiltro", &Oficina::PassarFiltro)
        .operation("VoltarFiltro", &Oficina::VoltarFiltro)
        .operation("PassarAntena", &Oficina::PassarAntena)
        .operation("VoltarAntena", &Oficina::VoltarAntena);
}
