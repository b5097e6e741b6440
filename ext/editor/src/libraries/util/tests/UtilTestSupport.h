#pragma once

#include "../../settings/tests/SettingsFixture.h"

#include <Dialog.h>

#include <libVQtUi/StandardDialogs.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Klipwerk::Test {

// Stands in for the file dialogs: records each call and gives the answers queued for it.
class FakeDialogs : public Vorlix::Gui::IStandardDialogsBackend
{
public:
    struct Call
    {
        QString kind;
        QWidget* parent;
        QString caption;
        QString dir;
        QString filter;
        QString selectedFilter;
        QFileDialog::Options options;
    };

    std::vector<Call> calls;
    std::deque<QStringList> answers; // one entry per call; a missing entry means "cancelled"

    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options) override
    {
        return record("open files", parent, caption, dir, filter, selectedFilter, options);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options) override
    {
        return record("open file", parent, caption, dir, filter, selectedFilter, options).value(0);
    }
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
        QString* selectedFilter, QFileDialog::Options options) override
    {
        return record("save file", parent, caption, dir, filter, selectedFilter, options).value(0);
    }
    QString getExistingDirectory(
        QWidget* parent, const QString& caption, const QString& dir, QFileDialog::Options options) override
    {
        return record("folder", parent, caption, dir, QString(), nullptr, options).value(0);
    }

private:
    QStringList record(const char* kind, QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter, QFileDialog::Options options)
    {
        calls.push_back({kind, parent, caption, dir, filter, selectedFilter ? *selectedFilter : QString(), options});
        if (answers.empty())
            return {};
        QStringList answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Answers every modal message box that opens while it lives, through handler; counts them.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(std::function<void(QMessageBox*)> handler)
        : m_handler(std::move(handler))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("kwAnswered").toBool())
                return;
            box->setProperty("kwAnswered", QVariant(true));
            ++m_count;
            m_handler(box);
        });
        m_timer.start();
    }

    int count() const { return m_count; }

    static QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
    {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    static QStringList buttonTexts(QMessageBox* box)
    {
        QStringList texts;
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        return texts;
    }

private:
    std::function<void(QMessageBox*)> m_handler;
    QTimer m_timer;
    int m_count = 0;
};

// Settings isolation plus fake file dialogs; the dialogs are interactive unless a test says otherwise.
class UtilFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        dialogs = std::make_shared<FakeDialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
        Dialog::initialize(false);
    }

    void TearDown() override
    {
        Dialog::initialize(false);
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        SettingsFixture::TearDown();
    }

    // An empty file at `relative` under the fixture's folder, its folders made; its full path.
    QString touch(const QString& relative)
    {
        const QString full = path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return full;
    }

    std::shared_ptr<FakeDialogs> dialogs;
};

} // namespace Klipwerk::Test
