#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace Vorlix::Gui {

// What shows the standard file dialogs. The default one uses QFileDialog; tests install their own.
class IStandardDialogsBackend
{
public:
    virtual ~IStandardDialogsBackend() = default;

    virtual QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter, QFileDialog::Options options)
        = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options)
        = 0;
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options)
        = 0;
    virtual QString getExistingDirectory(
        QWidget* parent, const QString& caption, const QString& dir, QFileDialog::Options options)
        = 0;
};

// Modal file and folder dialogs with the arguments of QFileDialog's static functions; a cancelled
// dialog gives an empty result.
class StandardDialogs
{
public:
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Replaces the backend for the whole process; null restores the default one.
    static void setBackend(std::shared_ptr<IStandardDialogsBackend> backend);
    static std::shared_ptr<IStandardDialogsBackend> backend();
};

} // namespace Vorlix::Gui
