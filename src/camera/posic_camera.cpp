// Camera nudging: steps along the camera's own axes, kept within limits around the start pose.
#include "camera/posic_camera.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

using namespace tg;

void PosicCamera::Start() {
    // The rotation is cleared before the start pose is read, so the angle limits count from an
    // unturned camera, whatever rotation the scene gave it.
    transform().setLocalRotation(identityQuat());
    startPosition = transform().localPosition();
    startEulerAngles = transform().localEulerAngles();
    incAngle = 0;

    // The listeners hold a handle instead of a plain pointer, and a click after this component is
    // gone does nothing.
    Handle<PosicCamera> self(this);
    auto bind = [&](const Handle<Button>& button, std::function<void(PosicCamera&)> call) {
        // A button left unset in the scene is skipped; the others still work.
        Button* b = button.get();
        if (!b)
            return;
        // The scene's own bindings go: these buttons do only this.
        b->onClick = Event();
        b->onClick.addListener([self, call] {
            if (PosicCamera* p = self.get())
                call(*p);
        });
    };
    bind(botaoAlturaMais, [](PosicCamera& p) { p.Deslocar(true, 1); });
    bind(botaoAlturaMenos, [](PosicCamera& p) { p.Deslocar(true, -1); });
    bind(botaoAnguloMais, [](PosicCamera& p) { p.AngleUpDown(1); });
    bind(botaoAnguloMenos, [](PosicCamera& p) { p.AngleUpDown(-1); });
    // The two distance buttons pass false for moveY, so they step along the camera's right axis.
    bind(botaoDistanciaMais, [](PosicCamera& p) { p.Deslocar(false, 1); });
    bind(botaoDistanciaMenos, [](PosicCamera& p) { p.Deslocar(false, -1); });
}

void PosicCamera::Deslocar(bool moveY, int sinal) {
    Transform& t = transform();
    // The world-space axis goes straight onto the local position, as the game always did:
    // under a turned parent a sideways step moves along another local axis.
    Vec3 step = moveY ? t.up() * deslocamentoYPorClick : t.right() * deslocamentoXPorClick;
    Vec3 p = t.localPosition() + step * static_cast<float>(sinal);
    // The limits are measured from the start position, not from the last step. With a start height
    // of 2, a limit of 0.3 and steps of 0.05, about six clicks up reach 2.3 and further ones
    // change nothing.
    p.x = std::clamp(p.x, startPosition.x - maximoDeslocamentoX,
                     startPosition.x + maximoDeslocamentoX);
    p.y = std::clamp(p.y, startPosition.y - maximoDeslocamentoY,
                     startPosition.y + maximoDeslocamentoY);
    t.setLocalPosition(p);
}

void PosicCamera::AngleUpDown(int sinal) {
    // A positive `sinal` lowers the angle. At 3 degrees a click and a limit of 25, eight clicks
    // give -24 and the ninth stops at -25.
    incAngle = std::clamp(incAngle - anguloPorClick * static_cast<float>(sinal), -maximoAngulo,
                          maximoAngulo);
    // Built from the start angles plus the kept offset, never from angles read back, so clicks add
    // no drift. The offset goes to the y angle, a turn to the side.
    transform().setLocalEulerAngles(
        {startEulerAngles.x, startEulerAngles.y + incAngle, startEulerAngles.z});
}

// AngleUpDown is also registered as an operation, so it can be called by name, as a script's
// "call" does. The ranges go with the fields; the methods here do not check them.
void PosicCamera::registerType(Registry& r) {
    r.behaviour<PosicCamera>("PosicCamera")
        .field("botaoAlturaMais", &PosicCamera::botaoAlturaMais)
        .field("botaoAlturaMenos", &PosicCamera::botaoAlturaMenos)
        .field("maximoDeslocamentoY", &PosicCamera::maximoDeslocamentoY, Range{0.05f, 1})
        .field("deslocamentoYPorClick", &PosicCamera::deslocamentoYPorClick, Range{0.005f, 0.5f})
        .field("botaoAnguloMais", &PosicCamera::botaoAnguloMais)
        .field("botaoAnguloMenos", &PosicCamera::botaoAnguloMenos)
        .field("maximoAngulo", &PosicCamera::maximoAngulo, Range{5, 60})
        .field("anguloPorClick", &PosicCamera::anguloPorClick, Range{1, 20})
        .field("botaoDistanciaMais", &PosicCamera::botaoDistanciaMais)
        .field("botaoDistanciaMenos", &PosicCamera::botaoDistanciaMenos)
        .field("maximoDeslocamentoX", &PosicCamera::maximoDeslocamentoX, Range{0.05f, 1})
        .field("deslocamentoXPorClick", &PosicCamera::deslocamentoXPorClick, Range{0.005f, 0.5f})
        .operation("AngleUpDown", &PosicCamera::AngleUpDown);
}
