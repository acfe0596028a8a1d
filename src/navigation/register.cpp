// Navigation types for the registry.
#include "navigation/register.h"

void registerNavigationTypes(tg::Registry&) {}
