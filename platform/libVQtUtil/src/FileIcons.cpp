#include "libVQtUtil/FileIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace Vorlix::Util {

QIcon IconForFile(const QString& path)
{
    // One per call: a provider kept past the application object would outlive the icon engines.
    const QFileIconProvider provider;
    const QFileInfo info(path);
    if (!info.exists())
        return provider.icon(QFileIconProvider::Folder);
    return provider.icon(info);
}

} // namespace Vorlix::Util
