#include "FrameToImage/FrameToImage.h"

#include "Types/Image.h"

#include <libSettings/SettingsEffects.h>
#include <libVQtMediaUtil/ImageUtils.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include <QPainter>
#include <QPixmap>

Types::Image* frameToImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame, Qt::GlobalColor background)
{
    namespace Proc = Vorlix::Proc;
    Vorlix::RefPtr<Proc::IEffectVideo> download
        = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
            Proc::SettingsFrameDownloader::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    if (download) {
        download->SetSettings(Proc::SettingsFrameDownloader(0));
        download->Process(frame);
    }
    QImage image = Vorlix::Util::ImageUtils::FrameToImage(frame);
    if (background == Qt::transparent)
        return new Types::Image(QPixmap::fromImage(std::move(image)));
    QPixmap pixmap(image.size());
    pixmap.fill(QColor(background));
    QPainter painter(&pixmap);
    painter.drawImage(0, 0, image);
    painter.end();
    return new Types::Image(pixmap);
}
