#pragma once

#include <cstdint>
#include <string>

#include <QRect>

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include "Capture/CaptureSettings.h"
#include "Capture/Exception.h"
#include "Capture/Provider.h"

namespace Vorlix::Tarnwell {

// A capture input as a stream that can also be started, stopped and configured. Order of use:
// SetSettings once, StartCapture, Read from one consumer thread until null or the stop, StopCapture
// (only while capturing), release. Start, stop and IsCapturing may run while Read runs elsewhere.
class ICaptureSource : public virtual IRefCountable
{
public:
    class Exception;
    class InitializationException;
    class ReadException;

    enum SourceKind : std::int32_t {
        AudioSource = 0,
        VideoSource = 1,
    };

    virtual void StartCapture() = 0;
    virtual void StopCapture() = 0;
    virtual bool IsCapturing() const = 0;
    virtual void SetSettings(const CaptureSettings& settings, const Provider& provider) = 0;

protected:
    ~ICaptureSource() override = default;
};

class IAudioCaptureSource : public virtual Proc::IStreamAudio, public virtual ICaptureSource
{
protected:
    ~IAudioCaptureSource() override = default;
};

class IBrightloomSource : public virtual Proc::IStreamVideo, public virtual ICaptureSource
{
public:
    // The captured area in source pixels.
    virtual QRect GetCapturingRect() const = 0;

protected:
    ~IBrightloomSource() override = default;
};

using IVideoCaptureSource = IBrightloomSource;

// The packets a kind of source delivers.
template <class I> using CaptureDataOf = typename decltype(std::declval<I&>().Read())::element_type;

class ICaptureSource::Exception : public Tarnwell::Exception
{
public:
    explicit Exception(std::int32_t sourceKind = AudioSource);
    ~Exception() override;

    std::int32_t GetSourceKind() const { return m_sourceKind; }

private:
    std::int32_t m_sourceKind;
};

// A source cannot be set up (thrown by SetSettings).
class ICaptureSource::InitializationException : public ICaptureSource::Exception
{
public:
    explicit InitializationException(std::int32_t sourceKind = AudioSource, std::string text = std::string());
    ~InitializationException() override;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

// A read failed while recording.
class ICaptureSource::ReadException : public ICaptureSource::Exception
{
public:
    using ICaptureSource::Exception::Exception;
    ~ReadException() override;
};

} // namespace Vorlix::Tarnwell
