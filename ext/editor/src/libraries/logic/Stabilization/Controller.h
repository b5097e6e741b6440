#pragma once

namespace Stabilization {

class ICreatorFileStabilizer;

// The stabilization controller. Not built yet: main creates it in its place among the controllers.
class Controller
{
public:
    explicit Controller(ICreatorFileStabilizer* factory);
    ~Controller();
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

private:
    ICreatorFileStabilizer* m_factory;
};

} // namespace Stabilization
