#pragma once

#include "Dialog.h"

namespace Dialog {

// Modal message boxes over the main window; returns the user's choice.
class DialogStrategy : public IDialogStrategy
{
public:
    bool alertModifiedProject(bool& save) const override;
    bool alertOverwrite(QString const& path) const override;
    bool alertRestoreSession() const override;
    void showFileInfo(Media::File const* file) const override;
    void showWarning(QString const& title, QString const& text) const override;
    MissingFileChoice alertMissingFile(QString const& name, QString const& location) const override;
    bool showHasFailedFiles(bool askRemove, QString const& text) const override;
    void showCriticalError(QApplication const& application, QString const& supportLink) const override;
    bool alertAction(
        QString const& title, QString const& text, QString const& acceptText, QString const& rejectText) const override;
};

} // namespace Dialog
