#pragma once
// Moved to the shared test support; kept so drawing tests that include it by this name still build.
#include "support/HeadlessDisplay.h"
