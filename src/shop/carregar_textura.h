// The skin download routine that both skin behaviours run.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

// Downloads `url` and puts it as the main texture of the owner's own renderer material.
tg::Routine CarregarTextura(tg::Handle<tg::Behaviour> owner, std::string url);
