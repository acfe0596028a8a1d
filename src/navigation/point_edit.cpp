// The authored road point's one rule.
#include "navigation/point_edit.h"

#include <algorithm>

#include "navigation/gps.h"
#include "platform/core/registry.h"

using namespace tg;

// Compares the stored index with the point's real place, counted from 0, so the third child must
// hold 2. A point with no parent, or whose parent has no GPS, gives no fault. LoadGPSData runs the
// same check before it uses the indices as links.
std::vector<SceneFault> PointEdit::checkIndex(const PointEdit& point) {
    Transform* pai = point.transform().parent();
    if (!pai || !pai->getComponent<GPS>())
        return {};
    const auto& irmaos = pai->children();
    // The place counts all children, including those without a PointEdit.
    auto place = std::find(irmaos.begin(), irmaos.end(), &point.transform()) - irmaos.begin();
    if (place == point.index)
        return {};
    return {{"index", "point \"" + point.gameObject()->name + "\" has index " +
                          std::to_string(point.index) + " but is child " + std::to_string(place) +
                          " of \"" + pai->gameObject()->name + "\""}};
}

void PointEdit::registerType(tg::Registry& r) {
    r.behaviour<PointEdit>("PointEdit")
        .field("origin", &PointEdit::origin)
        .field("neighbours", &PointEdit::neighbours)
        .field("position", &PointEdit::position)
        .field("weight", &PointEdit::weight)
        .field("index", &PointEdit::index)
        .check(PointEdit::checkIndex);
}
