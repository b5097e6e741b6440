#pragma once

namespace Vorlix::Enums {

// How a restart is carried out: Normal asks the user first, the others restart at once.
enum WorkingMode : int {
    Normal = 0,
    Silent = 1,
};

} // namespace Vorlix::Enums
