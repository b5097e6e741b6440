#pragma once
// Desktop-wide key grabs on the X server of the application's own connection (private to the library).

#include <functional>
#include <memory>

namespace Vorlix::Tarnwell::Detail {

class X11KeyGrabber
{
public:
    enum class Outcome {
        Grabbed,
        Taken, // another client holds the key
        NoKey, // no key of the keyboard makes it
        Inactive, // not on X11
    };

    // `pressed` gets the combination (Qt key | modifiers) of a grabbed key when it goes down, on the GUI thread.
    explicit X11KeyGrabber(std::function<void(int combination)> pressed);
    ~X11KeyGrabber();
    X11KeyGrabber(const X11KeyGrabber&) = delete;
    X11KeyGrabber& operator=(const X11KeyGrabber&) = delete;

    // True when the application runs on X11 and grabs can be made.
    bool IsActive() const;
    // Grabs the combination with every Caps Lock / Num Lock state; all or nothing. Grabbing a combination that
    // is held already only counts it once more.
    Outcome Grab(int combination);
    // Gives up one grab of the combination; the key is released when none is left.
    void Ungrab(int combination);
    // Whether a grab of the combination would succeed now, leaving nothing grabbed.
    Outcome Probe(int combination);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell::Detail
