#include "Dialog.h"

#include "DialogStrategy.h"
#include "DialogStrategyEmpty.h"

namespace Dialog {

bool DialogProvider::m_isAutotest = false;

std::shared_ptr<IDialogStrategy> DialogProvider::instance()
{
    if (m_isAutotest)
        return std::make_shared<DialogStrategyEmpty>();
    return std::make_shared<DialogStrategy>();
}

void initialize(bool isAutotest)
{
    DialogProvider::m_isAutotest = isAutotest;
}

bool alertModifiedProject(bool& save)
{
    return DialogProvider::instance()->alertModifiedProject(save);
}

bool alertOverwrite(QString const& path)
{
    return DialogProvider::instance()->alertOverwrite(path);
}

bool alertRestoreSession()
{
    return DialogProvider::instance()->alertRestoreSession();
}

void showFileInfo(Media::File const* file)
{
    DialogProvider::instance()->showFileInfo(file);
}

void showWarning(QString const& title, QString const& text)
{
    DialogProvider::instance()->showWarning(title, text);
}

MissingFileChoice alertMissingFile(QString const& name, QString const& location)
{
    return DialogProvider::instance()->alertMissingFile(name, location);
}

bool showHasFailedFiles(bool askRemove, QString const& text)
{
    return DialogProvider::instance()->showHasFailedFiles(askRemove, text);
}

void showCriticalError(QApplication const& application, QString const& supportLink)
{
    DialogProvider::instance()->showCriticalError(application, supportLink);
}

bool alertAction(QString const& title, QString const& text, QString const& acceptText, QString const& rejectText)
{
    return DialogProvider::instance()->alertAction(title, text, acceptText, rejectText);
}

} // namespace Dialog
