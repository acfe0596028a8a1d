// Navigation types for the registry.
#include "navigation/register.h"

#include "navigation/ativar_gps.h"
#include "navigation/billboard_icones.h"
#include "navigation/exemplo_gps.h"
#include "navigation/floating_origin.h"
#include "navigation/gps.h"
#include "navigation/point_edit.h"
#include "navigation/route_drawer.h"
#include "platform/core/registry.h"
#include "platform/render/material.h"

void registerNavigationTypes(tg::Registry& r) {
    r.record<Point>("Point")
        .field("origin", &Point::origin)
        .field("neighbours", &Point::neighbours)
        .field("position", &Point::position)
        .field("weight", &Point::weight);
    r.behaviour<PointEdit>("PointEdit")
        .field("origin", &PointEdit::origin)
        .field("neighbours", &PointEdit::neighbours)
        .field("position", &PointEdit::position)
        .field("weight", &PointEdit::weight)
        .field("index", &PointEdit::index)
        .check(PointEdit::checkIndex);
    r.behaviour<GPS>("GPS")
        .field("points", &GPS::points)
        .field("gizmoSize", &GPS::gizmoSize)
        .field("mostrarGizmos", &GPS::mostrarGizmos)
        .field("alturaAutomatica", &GPS::alturaAutomatica)
        .field("DirectionalGizmo", &GPS::DirectionalGizmo)
        .field("playerReal", &GPS::playerReal)
        .field("playerIcone", &GPS::playerIcone)
        .field("distanciadestino", &GPS::distanciadestino)
        .operation("DesligarGPS", &GPS::DesligarGPS)
        .check(GPS::checkLinks);
    r.behaviour<RouteDrawer>("RouteDrawer")
        .field("materialLinha", &RouteDrawer::materialLinha)
        .field("larguraLinha", &RouteDrawer::larguraLinha)
        .operation("AtivarLinhas", &RouteDrawer::AtivarLinhas)
        .operation("DesativarLinhas", &RouteDrawer::DesativarLinhas);
    r.behaviour<AtivarGPS>("AtivarGPS")
        .field("player", &AtivarGPS::player)
        .field("gps", &AtivarGPS::gps)
        .operation("LigarGPS", &AtivarGPS::LigarGPS);
    r.behaviour<ExemploGPS>("ExemploGPS")
        .field("origem", &ExemploGPS::origem)
        .field("destino", &ExemploGPS::destino)
        .field("gps", &ExemploGPS::gps)
        .operation("LoadGPS", &ExemploGPS::LoadGPS);
    r.behaviour<BillBoardIcones>("BillBoardIcones")
        .field("icones", &BillBoardIcones::icones)
        .field("cameraMinimapa", &BillBoardIcones::cameraMinimapa)
        .operation("GirarIcones", &BillBoardIcones::GirarIcones);
    r.behaviour<FloatingOrigin>("FloatingOrigin")
        .field("objects", &FloatingOrigin::objects)
        .field("threshold", &FloatingOrigin::threshold);
}
