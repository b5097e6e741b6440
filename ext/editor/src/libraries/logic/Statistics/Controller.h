#pragma once

namespace Statistics {

// The usage-statistics controller. Not built yet: main creates it in its place among the controllers.
class Controller
{
public:
    Controller();
    ~Controller();
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;
};

} // namespace Statistics
