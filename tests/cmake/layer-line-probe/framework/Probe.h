// A tree that breaks the layers on purpose: the bottom layer looks up.
#pragma once

#include "ui/Probe.h"
