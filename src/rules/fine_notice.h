// The fine notice both speed cameras show: switched on at once, off again after a while.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

tg::Routine ShowFineNotice(tg::Handle<tg::GameObject> notice, double seconds);
