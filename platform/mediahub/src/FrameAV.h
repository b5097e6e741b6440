#pragma once

#include <mutex>

#include <procbase/IDataAudio.h>
#include <procbase/IDataVideo.h>

#include "AvCommon.h"

namespace Vorlix::Proc {

// A video frame over a reference-counted library frame. Clones share the pixels; the first write
// through GetPlaneData or Fill copies them (copy on write), so no other holder sees the change.
class FrameAV final : public RefCountImpl<IDataVideo>
{
public:
    // Takes a new reference to `frame`, whose format must have a pixel format code.
    static RefPtr<FrameAV> Wrap(const AVFrame* frame, long long timeStamp, long long duration);
    // A new black frame of the format and size; null for a format without a layout here.
    static RefPtr<FrameAV> Allocate(AVPixelFormat format, int width, int height, int aspectX, int aspectY);

    long long GetTimeStamp() const override { return m_timeStamp; }
    void SetTimeStamp(long long timeStamp) override { m_timeStamp = timeStamp; }
    long long GetDuration() const override { return m_duration; }
    void SetDuration(long long duration) override { m_duration = duration; }

    int GetPixelFormat() const override { return m_code; }
    Conf::FrameInfo GetFrameInfo() const override;
    int GetPlaneCount() const override;
    std::uint8_t* GetPlaneData(int plane) override;
    const std::uint8_t* GetPlaneData(int plane) const override;
    int GetLineSize(int plane) const override;
    void Fill(const Color& color) override;
    RefPtr<IDataVideo> Clone() const override;

    const AVFrame* avFrame() const { return m_frame.get(); }

private:
    FrameAV() = default;
    void makeWritable();

    Av::FramePtr m_frame;
    int m_code = -1;
    long long m_timeStamp = 0;
    long long m_duration = 0;
};

// A frame with its own time stamp and duration that shares the pixels of another frame until it
// is written to.
class FrameView final : public RefCountImpl<IDataVideo>
{
public:
    static RefPtr<IDataVideo> Create(const RefPtr<const IDataVideo>& frame);

    long long GetTimeStamp() const override { return m_timeStamp; }
    void SetTimeStamp(long long timeStamp) override { m_timeStamp = timeStamp; }
    long long GetDuration() const override { return m_duration; }
    void SetDuration(long long duration) override { m_duration = duration; }

    int GetPixelFormat() const override { return m_shared->GetPixelFormat(); }
    Conf::FrameInfo GetFrameInfo() const override { return m_shared->GetFrameInfo(); }
    int GetPlaneCount() const override { return m_shared->GetPlaneCount(); }
    std::uint8_t* GetPlaneData(int plane) override { return own()->GetPlaneData(plane); }
    const std::uint8_t* GetPlaneData(int plane) const override { return m_shared->GetPlaneData(plane); }
    int GetLineSize(int plane) const override { return m_shared->GetLineSize(plane); }
    void Fill(const Color& color) override { own()->Fill(color); }
    RefPtr<IDataVideo> Clone() const override;

    RefPtr<const IDataVideo> shared() const { return m_shared; }
    const IDataVideo* sharedFrame() const { return m_shared.get(); }

private:
    explicit FrameView(const RefPtr<const IDataVideo>& frame);
    IDataVideo* own();

    RefPtr<const IDataVideo> m_shared;
    RefPtr<IDataVideo> m_owned; // set once written to; then m_shared points at it too
    long long m_timeStamp = 0;
    long long m_duration = 0;
};

// A BGRA frame of a canvas size that is transparent except for one rectangle, whose pixels are
// those of a smaller BGRA frame placed there. Compositing reads the rectangle alone; the whole
// picture is only made for a caller that asks for the planes.
class PlacedFrame final : public RefCountImpl<IDataVideo>
{
public:
    // `inner` (BGRA, null for nothing) shows at (x, y) and must lie within the canvas.
    static RefPtr<PlacedFrame> Create(
        const RefPtr<const IDataVideo>& inner, int x, int y, const Conf::FrameInfo& canvas);
    // The placed frame that `frame` shows unchanged (seen through views), else null.
    static const PlacedFrame* of(const IDataVideo& frame);

    const IDataVideo* inner() const { return m_inner.get(); }
    int x() const { return m_x; }
    int y() const { return m_y; }

    long long GetTimeStamp() const override { return m_timeStamp; }
    void SetTimeStamp(long long timeStamp) override { m_timeStamp = timeStamp; }
    long long GetDuration() const override { return m_duration; }
    void SetDuration(long long duration) override { m_duration = duration; }

    int GetPixelFormat() const override;
    Conf::FrameInfo GetFrameInfo() const override { return m_canvas; }
    int GetPlaneCount() const override { return 1; }
    std::uint8_t* GetPlaneData(int plane) override;
    const std::uint8_t* GetPlaneData(int plane) const override;
    int GetLineSize(int plane) const override;
    void Fill(const Color& color) override;
    RefPtr<IDataVideo> Clone() const override;

private:
    PlacedFrame() = default;
    // The whole picture, made once; a writer then owns it and the rectangle no longer tells.
    IDataVideo& whole() const;
    IDataVideo& written();

    RefPtr<const IDataVideo> m_inner;
    int m_x = 0;
    int m_y = 0;
    Conf::FrameInfo m_canvas;
    mutable std::once_flag m_made;
    mutable RefPtr<IDataVideo> m_whole;
    bool m_written = false;
    long long m_timeStamp = 0;
    long long m_duration = 0;
};

namespace Av {

// A library frame holding the frame's pixels (a new reference, or a copy for frames of other
// kinds); pts in microseconds. Null for a frame whose pixel format has no library format.
FramePtr toAvFrame(const IDataVideo& frame);
// True when the one reference to `frame` is the caller's and its pixels are nobody else's: writing
// them through it copies nothing and is seen by no one else.
bool writableAlone(const IDataVideo& frame);
// A library frame over the frame's own pixels, to be read while `frame` lives and is not written:
// nothing is copied. Null as for toAvFrame.
FramePtr borrowAvFrame(const IDataVideo& frame);
// The frame as one of ours: wraps `frame` when its format has a code, else converts it to BGRA
// (with alpha) or YUV420P. Null when it cannot.
RefPtr<IDataVideo> fromAvFrame(const AVFrame* frame, long long timeStamp, long long duration);

// Converts straight alpha to premultiplied alpha in place (BGRA rows).
void premultiply(AVFrame* frame);

} // namespace Av

} // namespace Vorlix::Proc
