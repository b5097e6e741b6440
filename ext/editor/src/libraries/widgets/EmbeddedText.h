#pragma once

#include <libVQtUi/EmbeddedText.h>
