#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include <corebase/EventHandlerList.h>
#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::CaptuRE {

// The frame type of a stream type: IDataVideo for IStreamVideo, IDataAudio for IStreamAudio.
template <class T>
using StreamDataOf = typename std::remove_reference_t<decltype(std::declval<T&>().Read())>::element_type;
// Its format description.
template <class T>
using StreamFormatOf = decltype(std::declval<const T&>().GetFormatCodec());

// Shifts the stamps of a session's stream; the base shifts nothing.
class TimeShift : public RefCountImpl<IRefCountable>
{
public:
    virtual long long GetTime(long long time, const std::string& streamName) const;

protected:
    ~TimeShift() override = default;
};

// Hears the frames a capture stream takes in.
template <class D>
class ICaptureStreamObserver
{
public:
    virtual ~ICaptureStreamObserver() = default;
    virtual void dataCaptured(const RefPtr<D>& data) = 0;
};

// A stream of a running session (T: Proc::IStreamVideo or Proc::IStreamAudio) with the observers of
// its frames.
template <class T>
class ICaptureStream : public T, public Core::EventHandlerList<ICaptureStreamObserver<StreamDataOf<T>>>
{
public:
    virtual void SetTimeShift(const RefPtr<TimeShift>& shift) = 0;

protected:
    ~ICaptureStream() override = default;
};

// Hands the consumers of a running session its stream of one kind.
template <class T>
class IStreamProvider : public virtual IRefCountable
{
public:
    using Data = StreamDataOf<T>;

    // The stream for the consumer `name`; `observer` (may be null) hears its frames where the
    // provider passes them on.
    virtual RefPtr<T> GetStream(const std::string& name, ICaptureStreamObserver<Data>* observer) = 0;

protected:
    ~IStreamProvider() override = default;
};

// The feeding side of a provider: the session sets the frames its consumers read.
template <class T>
class IStreamSplitter : public virtual IRefCountable
{
public:
    using Data = StreamDataOf<T>;
    using Format = StreamFormatOf<T>;

    // A stand-in that delivers nothing.
    virtual bool IsFake() const = 0;
    virtual void SetFrame(const RefPtr<Data>& frame) = 0;
    virtual void NotifySkipped(long long time) = 0;
    virtual void NotifyDecodeError(long long time) = 0;
    virtual void SetFormatCodec(const Format& format) = 0;
    // Ends every stream handed out.
    virtual void Terminate() = 0;

protected:
    ~IStreamSplitter() override = default;
};

template <class T>
class IStreamProviderSplitter : public IStreamProvider<T>, public IStreamSplitter<T>
{
protected:
    ~IStreamProviderSplitter() override = default;
};

} // namespace Vorlix::CaptuRE
