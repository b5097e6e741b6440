#include "Export/BrandingController.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include <QImage>
#include <QPainter>

#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>

using Vorlix::RefCountImpl;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;
namespace Conf = Vorlix::Conf;
namespace Core = Vorlix::Core;

namespace {

// What both outro streams share: settings, statistics and a seek that restarts the input.
template <class Interface> class OutroBase : public RefCountImpl<Interface>
{
public:
    void Initialize(Core::Property const& settings) override { m_settings = settings; }
    Core::Property GetSettings() const override { return m_settings; }
    Core::Property GetStatistic() override { return Core::Property("statistic"); }
    void Terminate() override
    {
        m_terminated = true;
        input()->Terminate();
    }
    bool IsTerminated() const override { return m_terminated; }
    void ReleaseInternalData() override { input()->ReleaseInternalData(); }
    bool GetSeekResult() override { return input()->GetSeekResult(); }
    RefPtr<Proc::IData> ReadStream() override { return this->Read(); }
    RefPtr<Conf::IFormatCodec const> GetFormatCodecBase() const override { return this->GetFormatCodec(); }

protected:
    virtual Proc::IStream* input() const = 0;

    std::mutex m_mutex;
    std::atomic<bool> m_terminated {false};

private:
    Core::Property m_settings;
};

class OutroVideo final : public OutroBase<Proc::IStreamVideo>
{
public:
    OutroVideo(RefPtr<Proc::IStreamVideo> input, QImage picture)
        : m_input(std::move(input))
        , m_picture(std::move(picture))
    {
        RefPtr<Conf::IFormatCodecVideo const> format = m_input->GetFormatCodec();
        const double fps = format ? format->GetFrameRate() : 0.0;
        m_frameDuration = static_cast<long long>(std::llround(1000000.0 / (fps > 0.0 ? fps : 25.0)));
        if (format)
            m_frame = format->GetFrameInfo();
    }

    long long GetDuration() const override { return m_input->GetDuration() + BrandingController::outroDuration; }

    long long GetPosition() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inputDone ? m_next : m_input->GetPosition();
    }

    void RequestSeek(long long time, RefPtr<Proc::IStream> const& context) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seek = time;
        m_input->RequestSeek(std::min(time, m_input->GetDuration()), context);
    }

    void DoSeek() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input->DoSeek();
        const long long start = m_input->GetDuration();
        m_inputDone = m_seek >= start;
        m_start = start;
        m_next = std::max(m_seek, start);
    }

    RefPtr<Proc::IDataVideo> Read() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_inputDone) {
            if (RefPtr<Proc::IDataVideo> frame = m_input->Read()) {
                m_lastEnd = frame->GetTimeStamp() + frame->GetDuration();
                if (m_frame.width == 0 || m_frame.height == 0)
                    m_frame = frame->GetFrameInfo();
                return frame;
            }
            m_inputDone = true;
            m_start = std::max(m_input->GetDuration(), m_lastEnd);
            m_next = m_start;
        }
        if (m_terminated || m_next >= m_start + BrandingController::outroDuration)
            return nullptr;
        RefPtr<Proc::IDataVideo> frame
            = picture(BrandingController::envelope(m_next, m_start, m_start + BrandingController::outroDuration));
        frame->SetTimeStamp(m_next);
        frame->SetDuration(m_frameDuration);
        m_next += m_frameDuration;
        return frame;
    }

    RefPtr<Conf::IFormatCodecVideo const> GetFormatCodec() const override { return m_input->GetFormatCodec(); }

private:
    Proc::IStream* input() const override { return m_input.get(); }

    // The picture fitted into the movie's frame over black, at the given opacity.
    RefPtr<Proc::IDataVideo> picture(double opacity)
    {
        const Conf::FrameInfo info = m_frame.width && m_frame.height
            ? m_frame
            : Conf::FrameInfo(static_cast<unsigned>(m_picture.width()), static_cast<unsigned>(m_picture.height()));
        QImage canvas(static_cast<int>(info.width), static_cast<int>(info.height), QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
            const QSize fitted = m_picture.size().scaled(canvas.size(), Qt::KeepAspectRatio);
            const QRect target(
                QPoint((canvas.width() - fitted.width()) / 2, (canvas.height() - fitted.height()) / 2), fitted);
            painter.drawImage(target, m_picture);
        }
        RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, info);
        const int bytes = std::min(frame->GetLineSize(0), static_cast<int>(canvas.bytesPerLine()));
        for (int row = 0; row < canvas.height(); ++row)
            std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(row) * frame->GetLineSize(0),
                canvas.constScanLine(row), static_cast<std::size_t>(bytes));
        return frame;
    }

    RefPtr<Proc::IStreamVideo> m_input;
    QImage m_picture;
    Conf::FrameInfo m_frame {0, 0};
    long long m_frameDuration = 40000;
    long long m_lastEnd = 0;
    long long m_start = 0;
    long long m_next = 0;
    long long m_seek = 0;
    bool m_inputDone = false;
};

class PaddedAudio final : public OutroBase<Proc::IStreamAudio>
{
public:
    explicit PaddedAudio(RefPtr<Proc::IStreamAudio> input)
        : m_input(std::move(input))
    {
        if (RefPtr<Conf::IFormatCodecAudio const> format = m_input->GetFormatCodec())
            m_info = format->GetSampleInfo();
    }

    long long GetDuration() const override { return target(); }

    long long GetPosition() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inputDone ? m_next : m_input->GetPosition();
    }

    void RequestSeek(long long time, RefPtr<Proc::IStream> const& context) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seek = time;
        m_input->RequestSeek(std::min(time, m_input->GetDuration()), context);
    }

    void DoSeek() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input->DoSeek();
        m_inputDone = m_seek >= m_input->GetDuration();
        m_next = std::max(m_seek, m_input->GetDuration());
    }

    RefPtr<Proc::IDataAudio> Read() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_inputDone) {
            if (RefPtr<Proc::IDataAudio> block = m_input->Read()) {
                m_next = block->GetTimeStamp() + block->GetDuration();
                if (!m_info.IsValid())
                    m_info = block->GetSampleInfo();
                return block;
            }
            m_inputDone = true;
        }
        const long long end = target();
        if (m_terminated || m_next >= end || !m_info.IsValid())
            return nullptr;
        const long long rate = m_info.GetFrequency();
        const long long remaining = (end - m_next) * rate / 1000000;
        const unsigned count = static_cast<unsigned>(std::clamp<long long>(remaining, 1, 4096));
        RefPtr<Proc::IDataAudio> block = Proc::DataAudioFF::CreateBySampleCount(m_info, count);
        block->SetTimeStamp(m_next);
        block->SetDuration(static_cast<long long>(count) * 1000000 / rate);
        m_next += std::max(1LL, block->GetDuration());
        return block;
    }

    RefPtr<Conf::IFormatCodecAudio const> GetFormatCodec() const override { return m_input->GetFormatCodec(); }

private:
    Proc::IStream* input() const override { return m_input.get(); }
    long long target() const { return m_input->GetDuration() + BrandingController::outroDuration; }

    RefPtr<Proc::IStreamAudio> m_input;
    Conf::SampleInfo m_info;
    long long m_next = 0;
    long long m_seek = 0;
    bool m_inputDone = false;
};

} // namespace

RefPtr<Proc::IStreamVideo> BrandingController::addBranding(RefPtr<Proc::IStreamVideo> const& stream) const
{
    if (outro.isNull())
        return stream;
    if (!stream)
        return nullptr;
    return new OutroVideo(stream, outro.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

RefPtr<Proc::IStreamAudio> BrandingController::addBranding(RefPtr<Proc::IStreamAudio> const& stream) const
{
    if (outro.isNull())
        return stream;
    if (!stream)
        return nullptr;
    return new PaddedAudio(stream);
}

double BrandingController::envelope(long long t, long long start, long long end)
{
    double factor = 1.0;
    if (t - start <= 999999)
        factor = static_cast<double>(t - start) / 1000000.0;
    if (end - t <= 999999)
        factor = static_cast<double>(end - t) * factor / 1000000.0;
    return factor;
}
