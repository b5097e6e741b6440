#pragma once

#include <QDir>
#include <QString>

class QImage;
class QWidget;

namespace Vorlix::Tarnwell {
class PathsSettings;
}

namespace Vorlix::TW::Module::Capturing {

// Where a screenshot taken now goes: "Screenshot <time>" in the screenshots folder (made when missing), with
// " 2", " 3" … added while a file of that name exists.
struct ScreenshotFile
{
    QDir folder;
    // Without the extension.
    QString base;
    // With its dot.
    QString extension;
    QString path;
};

ScreenshotFile ProposeScreenshotFile(Tarnwell::PathsSettings const& paths);

// Saves the picture; a failure is logged and shown with the path.
bool SaveScreenshot(QImage const& image, QString const& path, QWidget* parent);

} // namespace Vorlix::TW::Module::Capturing
