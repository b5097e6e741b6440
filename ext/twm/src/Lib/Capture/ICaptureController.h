#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include <corebase/EventHandlerList.h>

#include "Capture/CaptureSettings.h"
#include "Capture/Exception.h"
#include "Capture/IProject.h"
#include "Capture/Provider.h"

namespace Vorlix::Tarnwell {

class CaptureSourceRegistry;

// Hears of a recording's state changes; errors arrive on the engine's threads.
class ICaptureControllerObserver
{
public:
    virtual ~ICaptureControllerObserver() = default;
    virtual void BeforeCaptureStarted(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers)
        = 0;
    virtual void BeforeCapturePaused() = 0;
    virtual void BeforeCaptureResumed() = 0;
    virtual void BeforeCaptureStopped(const std::shared_ptr<IProject>& project) = 0;
    virtual void AfterCaptureStarted(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers)
        = 0;
    virtual void AfterCapturePaused() = 0;
    virtual void AfterCaptureResumed() = 0;
    virtual void AfterCaptureStopped(const std::shared_ptr<IProject>& project) = 0;
    virtual void OnCaptureError(const std::exception_ptr& error) = 0;
};

// What a running recording tells.
class ICaptureInfo : public Core::EventPublisher<ICaptureControllerObserver>
{
public:
    class Exception;
    class ReadException;
    class WriteException;

    // The stream a failure belongs to.
    enum StreamKind : std::int32_t {
        NoStream = 0,
        AudioStream = 1,
        VideoStream = 2,
    };

    virtual bool IsCapturing() const = 0;
    virtual bool IsPaused() const = 0;
    // Recorded microseconds, pauses left out.
    virtual long long GetCaptureDuration() const = 0;
};

class ICaptureController : public ICaptureInfo
{
public:
    virtual void StartCapture() = 0;
    virtual void PauseCapture() = 0;
    virtual void ResumeCapture() = 0;
    virtual void StopCapture() = 0;
};

class ICaptureControllerEx : public ICaptureController
{
public:
    class Exception;
    class InitException;
    class CanNotCreateOutputFileException;
    class InvalidAreaSizeException;
    class CameraCaptureInitException;
    class AudioCaptureInitException;
    class BrightloomInitException;

    virtual void Initialize(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers)
        = 0;
    virtual void Cleanup() = 0;
    virtual CaptureSourceRegistry& GetCaptureSourceRegistry() = 0;
};

class ICaptureInfo::Exception : public Tarnwell::Exception
{
public:
    explicit Exception(std::int32_t streamKind = NoStream);
    ~Exception() override;

    std::int32_t GetStreamKind() const { return m_streamKind; }

private:
    std::int32_t m_streamKind;
};

// A capture source failed while recording.
class ICaptureInfo::ReadException : public ICaptureInfo::Exception
{
public:
    using ICaptureInfo::Exception::Exception;
    ~ReadException() override;
};

class ICaptureInfo::WriteException : public ICaptureInfo::Exception
{
public:
    enum WriteReason : std::int32_t {
        Unspecified = 0,
        CanNotWrite = 1,
        NoDiskSpace = 2,
    };

    explicit WriteException(std::int32_t streamKind = NoStream, std::int32_t reason = Unspecified);
    ~WriteException() override;

    std::int32_t GetWriteReason() const { return m_reason; }

private:
    std::int32_t m_reason;
};

class ICaptureControllerEx::Exception : public ICaptureInfo::Exception
{
public:
    using ICaptureInfo::Exception::Exception;
    ~Exception() override;
};

// Initialize failed.
class ICaptureControllerEx::InitException : public ICaptureControllerEx::Exception
{
public:
    using ICaptureControllerEx::Exception::Exception;
    ~InitException() override;
};

class ICaptureControllerEx::CanNotCreateOutputFileException : public ICaptureControllerEx::InitException
{
public:
    using ICaptureControllerEx::InitException::InitException;
    ~CanNotCreateOutputFileException() override;
};

class ICaptureControllerEx::InvalidAreaSizeException : public ICaptureControllerEx::InitException
{
public:
    using ICaptureControllerEx::InitException::InitException;
    ~InvalidAreaSizeException() override;
};

class ICaptureControllerEx::CameraCaptureInitException : public ICaptureControllerEx::InitException
{
public:
    using ICaptureControllerEx::InitException::InitException;
    ~CameraCaptureInitException() override;
};

class ICaptureControllerEx::AudioCaptureInitException : public ICaptureControllerEx::InitException
{
public:
    using ICaptureControllerEx::InitException::InitException;
    ~AudioCaptureInitException() override;
};

class ICaptureControllerEx::BrightloomInitException : public ICaptureControllerEx::InitException
{
public:
    explicit BrightloomInitException(std::int32_t streamKind = NoStream, std::int32_t failureCode = 0);
    ~BrightloomInitException() override;

    // 1 and 2: the graphics card's settings keep the capture from starting.
    std::int32_t GetFailureCode() const { return m_failureCode; }

private:
    std::int32_t m_failureCode;
};

} // namespace Vorlix::Tarnwell
