#include "ImageHolder.h"

namespace Effect {

namespace {

// Premultiplied ARGB32 is blue, green, red, alpha in memory on this platform: what the processing
// reads. Whatever the file held (palette, grey, straight alpha) is converted once, here.
QImage premultiplied(QImage const& loaded)
{
    if (loaded.isNull())
        return {};
    return loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

ImageHolder::Handler::Handler(QImage const& loaded)
    : m_image(premultiplied(loaded))
{
    if (m_image.isNull())
        return;
    width = m_image.width();
    height = m_image.height();
    stride = m_image.bytesPerLine();
    // constBits does not detach: the pixels stay those the handler's own image holds.
    pixels = m_image.constBits();
}

ImageHolder::Handle const& ImageHolder::GetHandler(QString const& path)
{
    static ImageHolder holder;
    auto [entry, inserted] = holder.m_handles.try_emplace(path);
    if (inserted) {
        QImage loaded;
        loaded.load(path, "PNG");
        entry->second = std::make_shared<Handler const>(loaded);
    }
    return entry->second;
}

} // namespace Effect
