#pragma once

#include <QDir>
#include <QString>

#include <functional>

class QWidget;

namespace Vorlix::Tarnwell {

// Asks for a file to save to. `path` holds the proposed file and receives the chosen one; a name typed without
// a suffix gets `extension` (".png" or "png"). While the dialog is open `closer` closes it (the dialog then
// answers false) and returns true; afterwards it is empty again. True when the user accepted.
bool GetFileNameForSave(QWidget* parent, QString title, QString filter, QDir directory, QString baseName,
    QString extension, std::function<bool()>& closer, QString& path);

// Asks for an existing folder, starting at `path`, which receives the chosen folder. `closer` as above. True
// when the user chose one.
bool GetExisitingDirectory(QWidget* parent, QString title, std::function<bool()>& closer, QString& path);

} // namespace Vorlix::Tarnwell
