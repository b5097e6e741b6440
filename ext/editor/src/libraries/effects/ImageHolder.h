#pragma once

#include <libSettings/SettingsPictureEffects.h>

#include <QImage>
#include <QString>

#include <map>
#include <memory>

namespace Effect {

// The pictures of the picture effects, each decoded once a run and shared by every settings record
// that draws it. Used on the GUI thread only.
class ImageHolder
{
public:
    using Handle = std::shared_ptr<Vorlix::Proc::ImageHandler const>;

    // A loaded picture, converted to the one pixel format the processing reads; a picture that
    // could not be read is 0 x 0 without pixels.
    class Handler final : public Vorlix::Proc::ImageHandler
    {
    public:
        explicit Handler(QImage const& loaded);

    private:
        QImage m_image;
    };

    // The cached handle of the PNG at `path`: the first request reads the file, later ones return
    // the same handle without touching it, even when it failed to load.
    static Handle const& GetHandler(QString const& path);

private:
    std::map<QString, Handle> m_handles;
};

} // namespace Effect
