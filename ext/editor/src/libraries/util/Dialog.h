#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace Media {
class File;
}

// The editor's standard questions and messages. Each call asks the provider for a strategy: message
// boxes for the user, or fixed answers in automated test runs, which must never block on a question.
namespace Dialog {

enum MissingFileChoice { Abort = 0, Skip = 1, Browse = 2 };

class IDialogStrategy
{
public:
    virtual ~IDialogStrategy() = default;

    // Whether the caller may go on; save tells whether the project is to be saved first.
    virtual bool alertModifiedProject(bool& save) const = 0;
    virtual bool alertOverwrite(QString const& path) const = 0;
    virtual bool alertRestoreSession() const = 0;
    virtual void showFileInfo(Media::File const* file) const = 0;
    virtual void showWarning(QString const& title, QString const& text) const = 0;
    virtual MissingFileChoice alertMissingFile(QString const& name, QString const& location) const = 0;
    // Whether the failed files are to be removed from the project.
    virtual bool showHasFailedFiles(bool askRemove, QString const& text) const = 0;
    virtual void showCriticalError(QApplication const& application, QString const& supportLink) const = 0;
    virtual bool alertAction(
        QString const& title, QString const& text, QString const& acceptText, QString const& rejectText) const = 0;
};

class DialogProvider
{
public:
    static bool m_isAutotest;

    // A new strategy for one call.
    static std::shared_ptr<IDialogStrategy> instance();
};

// Chooses the strategy for the rest of the run; called once while the application is configured.
void initialize(bool isAutotest);

bool alertModifiedProject(bool& save);
bool alertOverwrite(QString const& path);
bool alertRestoreSession();
void showFileInfo(Media::File const* file);
// title and text are rich text: callers escape what comes from outside (file names).
void showWarning(QString const& title, QString const& text);
MissingFileChoice alertMissingFile(QString const& name, QString const& location);
// text is rich text: callers escape what comes from outside (file names).
bool showHasFailedFiles(bool askRemove, QString const& text);
void showCriticalError(QApplication const& application, QString const& supportLink);
// text is rich text: callers escape what comes from outside (file names).
bool alertAction(QString const& title, QString const& text, QString const& acceptText, QString const& rejectText);

} // namespace Dialog
