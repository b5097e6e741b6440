#pragma once

// The settings dialog over the test host with a recording settings watcher, for the tests of its pages.

#include "CommonHost.h"
#include "RecordingWatcher.h"

#include "Module/Common/UI/Settings/SettingsDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace CommonTest {

struct PageDialog
{
    explicit PageDialog(
        Vorlix::Tarnwell::UI::SettingsDialog::Form form = Vorlix::Tarnwell::UI::SettingsDialog::Form::Standard)
        : watcher(std::make_shared<RecordingWatcher>(host))
        , dialog(std::make_unique<Vorlix::Tarnwell::UI::SettingsDialog>(form, host.kit.hotkeys, host.userSettings,
              host.kit.captureSettings, host.kit.customization, host.kit.settings, host.kit.links, host.kit.lookAndFeel,
              host.kit.devices, host.kit.schedulerSettings, watcher, host.social))
    { }

    template <class T> T* child(const char* name) const
    {
        auto* widget = dialog->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) const
    {
        return child<QDialogButtonBox>("buttons")->button(which);
    }
    // Shows the dialog and forgets what its restore reported.
    void show()
    {
        dialog->show();
        watcher->calls.clear();
        watcher->schedules.clear();
    }
    std::vector<std::string> pending() const { return watcher->GetPendingKeys(); }

    CommonHost host;
    std::shared_ptr<RecordingWatcher> watcher;
    std::unique_ptr<Vorlix::Tarnwell::UI::SettingsDialog> dialog;
};

// Marks every text of one translation context, so that a relabel shows.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(QByteArray context)
        : m_context(std::move(context))
    {
        QCoreApplication::installTranslator(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    ~MarkingTranslator() override
    {
        QCoreApplication::removeTranslator(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return m_context == context ? QString("[%1]").arg(source) : QString();
    }

private:
    QByteArray m_context;
};

} // namespace CommonTest
