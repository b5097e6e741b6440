#include "DialogStrategyEmpty.h"

namespace Dialog {

bool DialogStrategyEmpty::alertModifiedProject(bool& save) const
{
    save = false;
    return true;
}

bool DialogStrategyEmpty::alertOverwrite(QString const&) const
{
    return true;
}

bool DialogStrategyEmpty::alertRestoreSession() const
{
    return false;
}

void DialogStrategyEmpty::showFileInfo(Media::File const*) const
{ }

void DialogStrategyEmpty::showWarning(QString const&, QString const&) const
{ }

MissingFileChoice DialogStrategyEmpty::alertMissingFile(QString const&, QString const&) const
{
    return Skip;
}

bool DialogStrategyEmpty::showHasFailedFiles(bool, QString const&) const
{
    return false;
}

void DialogStrategyEmpty::showCriticalError(QApplication const&, QString const&) const
{ }

bool DialogStrategyEmpty::alertAction(QString const&, QString const&, QString const&, QString const&) const
{
    return false;
}

} // namespace Dialog
