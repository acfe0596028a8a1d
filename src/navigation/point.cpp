// The road point record's registry entry.
#include "navigation/point.h"

#include "platform/core/registry.h"

// Registers Point as a record, not a behaviour; its links are plain indices rather than handles.
void Point::registerType(tg::Registry& r) {
    r.record<Point>("Point")
        .field("origin", &Point::origin)
        .field("neighbours", &Point::neighbours)
        .field("position", &Point::position)
        .field("weight", &Point::weight);
}
