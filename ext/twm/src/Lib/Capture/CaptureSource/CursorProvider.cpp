#include "Capture/CaptureSource/CursorProvider.h"

#include <cmath>

#include <QImage>

#include <libTWUtilCommon/Cursor.h>

#include "Capture/CaptureSource/BlitImage.h"

namespace Vorlix::Tarnwell {

class CursorProvider::Impl
{
public:
    Util::CursorReader reader;
    Util::CursorImage image;
};

CursorProvider::CursorProvider()
    : d(std::make_unique<Impl>())
{ }

CursorProvider::~CursorProvider() = default;

int CursorProvider::Round(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

CursorInfo CursorProvider::GetCursorInfo(const QRect&)
{
    CursorInfo info;
    info.position = d->reader.Position();
    if (d->reader.Image(d->image))
        info.hotSpot = QPoint(Round(d->image.hotSpot.x() * m_scale), Round(d->image.hotSpot.y() * m_scale));
    return info;
}

CursorInfo CursorProvider::DrawCursor(const RefPtr<Proc::IDataVideo>& frame, const QRect& rect)
{
    const CursorInfo info = GetCursorInfo(rect);
    if (!frame || d->image.width <= 0 || d->image.height <= 0)
        return info;
    const int px = Round((info.position.x() - rect.left()) * m_scale);
    const int py = Round((info.position.y() - rect.top()) * m_scale);
    int width = d->image.width;
    int height = d->image.height;
    const std::uint8_t* bits = d->image.pixels.data();
    QImage scaled;
    if (m_scale != 1.0) {
        const QImage source(bits, width, height, width * 4, QImage::Format_ARGB32);
        scaled = source.scaled(Round(width * m_scale), Round(height * m_scale), Qt::IgnoreAspectRatio,
            Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
        width = scaled.width();
        height = scaled.height();
        bits = scaled.constBits();
    }
    const Conf::FrameInfo size = frame->GetFrameInfo();
    Util::BlitImage<4>(Util::BlendBGRA(), frame->GetPlaneData(0), QSize(int(size.width), int(size.height)),
        frame->GetLineSize(0), QRect(px - info.hotSpot.x(), py - info.hotSpot.y(), width, height), bits,
        QSize(width, height), scaled.isNull() ? width * 4 : int(scaled.bytesPerLine()), QRect(0, 0, width, height));
    return info;
}

} // namespace Vorlix::Tarnwell
