#pragma once
// Marks the reward panel's card; no behaviour of its own.

#include "engine/core/Component.h"

class GetItemBox : public engine::Component {};
