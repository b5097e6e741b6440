#pragma once

#include <libVQtUi/VLabel.h>
