// The speed cameras' fine notice.
#include "rules/fine_notice.h"

using namespace tg;

Routine ShowFineNotice(Handle<GameObject> notice, double seconds) {
    if (notice)
        notice->setActive(true);
    co_await Wait(seconds);
    if (notice) // the notice may have gone with its scene meanwhile
        notice->setActive(false);
}
