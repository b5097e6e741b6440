#pragma once

#include <memory>
#include <string>
#include <vector>

#include <corebase/EventHandlerList.h>
#include <corebase/RefCountable.h>
#include <grabbase/CaptureStream.h>
#include <grabbase/CaptureUnit.h>

namespace Vorlix::Time {
class IChronometer;
}

namespace Vorlix::CaptuRE {

class ICaptureSessionObservable;

// Hears of a session's start, failures and stop, on the thread the session reports on.
class ICaptureSessionObserver
{
public:
    enum ErrorType : int {
        // The device cannot be opened, or the session has nothing to capture.
        ErrorDevice = 0,
        // What the device delivers cannot be read.
        ErrorStream = 1,
    };

    virtual ~ICaptureSessionObserver() = default;
    // Either provider may be null: the session has no stream of that kind.
    virtual void captureStarted(const ICaptureSessionObservable* session,
        const RefPtr<IStreamProvider<Proc::IStreamAudio>>& audio,
        const RefPtr<IStreamProvider<Proc::IStreamVideo>>& video)
        = 0;
    virtual void handleError(const ICaptureSessionObservable* session, ErrorType errorType) = 0;
    virtual void captureStopped(const ICaptureSessionObservable* session) = 0;
};

// A session's observers, which it reports to.
class ICaptureSessionObservable : public virtual IRefCountable, public Core::EventHandlerList<ICaptureSessionObserver>
{
protected:
    ~ICaptureSessionObservable() override = default;
};

// What a session captures: its units, the chronometer that stamps its frames, the pixel format
// (Vorlix::PixFmt) it delivers.
struct CaptureSessionInitializer
{
    CaptureSessionInitializer(std::vector<CaptureUnit<ICaptureDevice, ICaptureSettings>> units,
        std::shared_ptr<Time::IChronometer> chronometer, int pixelFormat)
        : units(std::move(units))
        , chronometer(std::move(chronometer))
        , pixelFormat(pixelFormat)
    { }

    std::vector<CaptureUnit<ICaptureDevice, ICaptureSettings>> units;
    std::shared_ptr<Time::IChronometer> chronometer;
    int pixelFormat;
};

// Captures from run to shutdown, reporting to its observers. An observer must outlive the session
// or unregister.
class ICaptureSession : public ICaptureSessionObservable
{
public:
    // Registers the observer and starts capturing.
    virtual void run(ICaptureSessionObserver* observer) = 0;
    // Ends the capture; idempotent.
    virtual void shutdown() = 0;
    // Settings of the system the session chose for itself; none by default.
    virtual std::vector<RefPtr<ICaptureSettings>> GetSystemSettings() const = 0;
    virtual std::string GetImplName() const = 0;

protected:
    ~ICaptureSession() override = default;
};

// Finds cameras and opens sessions on them.
class ICaptureFactory : public virtual IRefCountable
{
public:
    virtual std::vector<RefPtr<ICaptureDevice>> GetDevices() = 0;
    // A session for the initializer's first unit's device; null when none can be made.
    virtual RefPtr<ICaptureSession> CreateCaptureSession(
        const CaptureSessionInitializer& initializer, const std::string& implementationName) = 0;

protected:
    ~ICaptureFactory() override = default;
};

} // namespace Vorlix::CaptuRE
