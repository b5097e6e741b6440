#pragma once

#include <libVQtUi/VFrame.h>
