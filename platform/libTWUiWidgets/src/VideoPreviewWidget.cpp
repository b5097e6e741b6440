#include "libTWUiWidgets/VideoPreviewWidget.h"

#include <libVQtMediaUtil/ImageUtils.h>
#include <procbase/IDataVideo.h>

#include <QPainter>

namespace Vorlix::Tarnwell::UI {

VideoPreviewWidget::VideoPreviewWidget(QWidget* parent)
    : QWidget(parent)
{ }

VideoPreviewWidget::~VideoPreviewWidget() = default;

void VideoPreviewWidget::UpdateView(const boost::intrusive_ptr<Proc::IDataVideo>& frame)
{
    m_frame = Util::ImageUtils::FrameToImage(RefPtr<const Proc::IDataVideo>(frame));
    update();
}

void VideoPreviewWidget::ResetPreview()
{
    m_frame = QImage();
    update();
}

void VideoPreviewWidget::SetDefaultImage(const QImage& image)
{
    m_defaultImage = image;
    update();
}

QImage VideoPreviewWidget::CurrentImage() const
{
    return m_frame.isNull() ? m_defaultImage : m_frame;
}

void VideoPreviewWidget::paintEvent(QPaintEvent*)
{
    const QImage image = CurrentImage();
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

} // namespace Vorlix::Tarnwell::UI
