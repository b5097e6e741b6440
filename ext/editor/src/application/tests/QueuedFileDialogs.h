#pragma once
// Stands in for the file dialogs: gives the queued answers and keeps the captions.

#include <libVQtUi/StandardDialogs.h>

#include <QStringList>

#include <deque>

class QueuedFileDialogs : public Vorlix::Gui::IStandardDialogsBackend
{
public:
    QStringList getOpenFileNames(
        QWidget*, QString const& caption, QString const&, QString const&, QString*, QFileDialog::Options) override
    {
        return answer(caption);
    }
    QString getOpenFileName(
        QWidget*, QString const& caption, QString const&, QString const&, QString*, QFileDialog::Options) override
    {
        return answer(caption).value(0);
    }
    QString getSaveFileName(
        QWidget*, QString const& caption, QString const&, QString const&, QString*, QFileDialog::Options) override
    {
        return answer(caption).value(0);
    }
    QString getExistingDirectory(QWidget*, QString const& caption, QString const&, QFileDialog::Options) override
    {
        return answer(caption).value(0);
    }

    std::deque<QStringList> answers; // a missing answer is a cancelled dialog
    QStringList captions;

private:
    QStringList answer(QString const& caption)
    {
        captions << caption;
        if (answers.empty())
            return {};
        QStringList const next = answers.front();
        answers.pop_front();
        return next;
    }
};
