#pragma once

#include <QImage>
#include <QWidget>

namespace boost {
template <class T> class intrusive_ptr;
}
namespace Vorlix::Proc {
class IDataVideo;
}

namespace Vorlix::Tarnwell::UI {

// Shows the latest frame scaled to fit with its aspect ratio kept, centred; the default image while there
// is no frame (an empty one, or one it cannot show, included).
class VideoPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPreviewWidget(QWidget* parent = nullptr);
    ~VideoPreviewWidget() override;

    void UpdateView(const boost::intrusive_ptr<Proc::IDataVideo>& frame);
    // Back to the default image.
    void ResetPreview();
    void SetDefaultImage(const QImage& image);

    // What is shown: the frame's image, or the default image.
    QImage CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QImage m_defaultImage;
};

} // namespace Vorlix::Tarnwell::UI
