// Scene-flow and interface types for the registry.
#include "ui/register.h"

#include "ui/application_manager.h"
#include "ui/botaotest.h"
#include "ui/chamarcanvas_tag.h"
#include "ui/check_connection.h"
#include "ui/destruir_canvas.h"
#include "ui/exit_app.h"
#include "ui/graficos.h"
#include "ui/imagem.h"
#include "ui/letreiro_rolante.h"
#include "ui/load.h"
#include "ui/loading2.h"
#include "ui/menu.h"
#include "ui/nome.h"
#include "ui/off_canvas.h"
#include "ui/pausa.h"
#include "ui/webappupload.h"
#include "ui/webfacenew.h"
#include "ui/webskinbau.h"
#include "ui/webskinfruta.h"

// Passes one registry through the registerType of the scene-flow and interface behaviours, in
// sequence, so that each can enter its own type. Nothing is returned or stored here; the effect is
// whatever those calls leave in the registry. A new behaviour for this group needs both its header
// among the includes and a call in this list, because no step here discovers types by itself.
void registerUiTypes(tg::Registry& r) {
    Load::registerType(r);
    Loading2::registerType(r);
    Menu::registerType(r);
    ApplicationManager::registerType(r);
    ExitApp::registerType(r);
    Pausa::registerType(r);
    Nome::registerType(r);
    Imagem::registerType(r);
    ChamarcanvasTAG::registerType(r);
    OffCanvas::registerType(r);
    DestruirCanvas::registerType(r);
    graficos::registerType(r);
    LetreiroRolante1::registerType(r);
    botaotest::registerType(r);
    CheckConnection::registerType(r);
    Webfacenew::registerType(r);
    Webskinbau::registerType(r);
    Webskinfruta::registerType(r);
    Webappupload::registerType(r);
}
