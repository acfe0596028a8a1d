// Shop types for the registry.
#include "shop/register.h"

#include "shop/brilho_material.h"
#include "shop/oficina.h"
#include "shop/selecao_rodas.h"
#include "shop/selection_car.h"
#include "shop/set_material_manager.h"
#include "shop/sistemaskin.h"
#include "shop/url_texture.h"
#include "shop/veiculo_escolhido.h"

// Each class describes its own fields and operations; this function only gathers the calls. A new
// shop behaviour needs its header above and a call here to be registered along with the others.
void registerShopTypes(tg::Registry& r) {
    SelectionCar::registerType(r);
    SeleçaoRodas::registerType(r);
    Oficina::registerType(r);
    SetMaterialManager::registerType(r);
    BrilhoMaterial::registerType(r);
    URL_texture::registerType(r);
    sistemaskin::registerType(r);
    VeiculoEscolhido::registerType(r);
}
