#pragma once

// The named participant of the bus lives with the dispatcher, which every subscriber registers with.
#include <pubsubcore/Agent.h>
