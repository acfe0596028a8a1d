// Navigation types for the registry.
#include "navigation/register.h"

#include "navigation/ativar_gps.h"
#include "navigation/billboard_icones.h"
#include "navigation/exemplo_gps.h"
#include "navigation/floating_origin.h"
#include "navigation/gps.h"
#include "navigation/point.h"
#include "navigation/point_edit.h"
#include "navigation/route_drawer.h"

// Passes one registry through the static registerType of the navigation types in turn;
// RouteDrawer's, for one, adds its behaviour name, two fields and two operations. A type without a
// line here is not registered by this call.
void registerNavigationTypes(tg::Registry& r) {
    Point::registerType(r);
    PointEdit::registerType(r);
    GPS::registerType(r);
    RouteDrawer::registerType(r);
    AtivarGPS::registerType(r);
    ExemploGPS::registerType(r);
    BillBoardIcones::registerType(r);
    FloatingOrigin::registerType(r);
}
