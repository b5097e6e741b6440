#pragma once

#include <memory>
#include <string>
#include <vector>

#include <corebase/RefCountable.h>
#include <grabbase/CaptureUnit.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Time {
class IChronometer;
}

namespace Vorlix::CaptuRE {

class ICaptureSession;

// Shifts the stamps of a session's stream; the base shifts nothing.
class TimeShift : public RefCountImpl<IRefCountable>
{
public:
    virtual long long GetTime(long long time, const std::string& streamName) const;

protected:
    ~TimeShift() override = default;
};

// The pictures of a running session.
class IStreamProvider : public virtual IRefCountable
{
public:
    virtual RefPtr<Proc::IStreamVideo> GetStream(const std::string& consumerName, int flags) = 0;

protected:
    ~IStreamProvider() override = default;
};

// Hears of a session's start, failures and stop, on the session's own thread.
class ICaptureSessionObserver
{
public:
    virtual ~ICaptureSessionObserver() = default;
    virtual void captureStarted(ICaptureSession* session, IStreamProvider* audio, IStreamProvider* video) = 0;
    // Type 0: the device could not be opened.
    virtual void handleError(ICaptureSession* session, int errorType) = 0;
    virtual void captureStopped(ICaptureSession* session) = 0;
};

// What a session captures: its units, the chronometer that stamps its frames, the pixel format
// (Vorlix::PixFmt) it delivers.
struct CaptureSessionInitializer
{
    CaptureSessionInitializer(std::vector<CaptureUnit> units, std::shared_ptr<Time::IChronometer> chronometer,
        int pixelFormat)
        : units(std::move(units))
        , chronometer(std::move(chronometer))
        , pixelFormat(pixelFormat)
    { }

    std::vector<CaptureUnit> units;
    std::shared_ptr<Time::IChronometer> chronometer;
    int pixelFormat;
};

// Captures on a thread of its own from run to shutdown. The observer must outlive the run.
class ICaptureSession : public virtual IRefCountable
{
public:
    virtual std::string GetImplementationName() const = 0;
    virtual void run(ICaptureSessionObserver* observer) = 0;
    // Ends the capture and waits for the session's thread; idempotent.
    virtual void shutdown() = 0;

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
