#pragma once

#include "Dialog.h"

namespace Dialog {

// Fixed answers for automated runs: save nothing, overwrite, do not restore, skip missing files,
// keep failed files, decline questions; nothing is shown.
class DialogStrategyEmpty : public IDialogStrategy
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
