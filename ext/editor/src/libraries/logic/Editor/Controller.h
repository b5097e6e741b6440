#pragma once

namespace Editor {

// The editor controller of the player's scene tools. Not built yet: main creates it in its place among the controllers.
class Controller
{
public:
    Controller();
    ~Controller();
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;
};

} // namespace Editor
