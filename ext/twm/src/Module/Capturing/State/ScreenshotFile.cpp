#include "Module/Capturing/State/ScreenshotFile.h"

#include <libApplication/AlertBox.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>

#include <glog/logging.h>

namespace Vorlix::TW::Module::Capturing {

namespace {
QString Tr(char const* text) { return QCoreApplication::translate("CapturingModule", text); }
} // namespace

ScreenshotFile ProposeScreenshotFile(Tarnwell::PathsSettings const& paths)
{
    ScreenshotFile file;
    file.folder = QDir(paths.GetScreenshotsFolderPath());
    if (!file.folder.exists() && !file.folder.mkpath(QStringLiteral(".")))
        LOG(WARNING) << "Can't create the screenshots folder " << file.folder.absolutePath().toStdString();
    const QString stamp = QDateTime::currentDateTime().toString(Tr("yyyy-MM-dd hh.mm.ss"));
    file.base = file.folder.absoluteFilePath(Tr("Screenshot") + QLatin1Char(' ') + stamp);
    file.extension = QLatin1Char('.') + paths.GetScreenshotsFileExt();
    file.path = file.base + file.extension;
    for (int n = 2; QFileInfo::exists(file.path); ++n)
        file.path = file.base + QLatin1Char(' ') + QString::number(n) + file.extension;
    return file;
}

bool SaveScreenshot(QImage const& image, QString const& path, QWidget* parent)
{
    if (image.save(path))
        return true;
    LOG(WARNING) << "Can't save the screenshot to " << path.toStdString();
    App::AlertBox::Exec(2, Tr("Screenshot"), Tr("The screenshot could not be saved to %1.").arg(path.toHtmlEscaped()),
        QMessageBox::Ok, parent);
    return false;
}

} // namespace Vorlix::TW::Module::Capturing
