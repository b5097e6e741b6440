#include "libVQtUi/StandardDialogs.h"

namespace Vorlix::Gui {

namespace {

class QtBackend : public IStandardDialogsBackend
{
public:
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
    }
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
    }
    QString getExistingDirectory(
        QWidget* parent, const QString& caption, const QString& dir, QFileDialog::Options options) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir, options);
    }
};

std::shared_ptr<IStandardDialogsBackend>& current()
{
    static std::shared_ptr<IStandardDialogsBackend> backend = std::make_shared<QtBackend>();
    return backend;
}

} // namespace

QStringList StandardDialogs::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return backend()->getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

QString StandardDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return backend()->getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString StandardDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return backend()->getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString StandardDialogs::getExistingDirectory(
    QWidget* parent, const QString& caption, const QString& dir, QFileDialog::Options options)
{
    return backend()->getExistingDirectory(parent, caption, dir, options);
}

void StandardDialogs::setBackend(std::shared_ptr<IStandardDialogsBackend> backend)
{
    current() = backend ? std::move(backend) : std::make_shared<QtBackend>();
}

std::shared_ptr<IStandardDialogsBackend> StandardDialogs::backend()
{
    return current();
}

} // namespace Vorlix::Gui
