#pragma once

namespace Capture {

// The recording countdown. Not built yet: main creates it in its place among the controllers.
class CountDownController
{
public:
    CountDownController();
    ~CountDownController();
    CountDownController(CountDownController const&) = delete;
    CountDownController& operator=(CountDownController const&) = delete;
};

} // namespace Capture
