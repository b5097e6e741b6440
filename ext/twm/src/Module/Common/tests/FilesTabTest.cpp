#include "CommonHost.h"
#include "PrivateHome.h"
#include "RecordingWatcher.h"

#include "Module/Common/UI/Settings/FilesTabWidget.h"

#include <libApplication/AlertResponder.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

#include <functional>

using namespace Vorlix;
using Vorlix::Tarnwell::OpenActionForFastCapture;
using Vorlix::Tarnwell::UI::FilesTabWidget;

namespace {

class FilesTabTest : public ::testing::Test
{
protected:
    FilesTabTest()
    {
        tab->SetPathSettings(host.kit.paths);
        tab->SetConvertationSettings(host.kit.convertationSettings);
        tab->SetUiSettings(host.kit.uiSettings);
        tab->SetSettingsManager(host.kit.settings);
        tab->SetSettingsWatcher(watcher);
        tab->RestoreSettings();
        tab->show();
        watcher->calls.clear();
    }

    template <class T> T* child(const char* name) const
    {
        auto* widget = tab->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }

    static QStringList Items(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator" ? "-"
                                                                                                : box->itemText(i));
        return items;
    }

    // Answers the next folder dialog: chooses folder, or cancels it when folder is empty.
    static void WhenFolderDialogShows(std::function<void(QFileDialog*)> act)
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            act(dialog);
        });
        timer->start();
    }
    static void ChooseFolder(QString const& folder)
    {
        WhenFolderDialogShows([folder](QFileDialog* dialog) {
            if (folder.isEmpty()) {
                dialog->reject();
                return;
            }
            // Nothing selected and nothing typed: the dialog answers the folder it shows.
            dialog->setDirectory(folder);
            if (auto* list = dialog->findChild<QAbstractItemView*>("listView"))
                list->clearSelection();
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->clear();
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    CommonTest::PrivateHome home;
    CommonTest::CommonHost host;
    App::AlertResponder alerts;
    QTemporaryDir dir;
    std::shared_ptr<CommonTest::RecordingWatcher> watcher = std::make_shared<CommonTest::RecordingWatcher>(host);
    std::unique_ptr<FilesTabWidget> tab = std::make_unique<FilesTabWidget>();
};

TEST_F(FilesTabTest, FolderBoxesOfferTheDefaultAndTheCurrentFolder)
{
    auto& paths = *host.kit.paths;
    struct Row
    {
        const char* box;
        std::function<void(QString const&)> store;
        QString defaultPath;
    };
    const Row rows[] = {
        {"directoryVideoSave", [&](QString const& p) { paths.SetResultsFolderPath(p); },
            paths.GetDefaultResultsFolderPath()},
        {"directoryScreenshotSave", [&](QString const& p) { paths.SetScreenshotsFolderPath(p); },
            paths.GetDefaultScreenshotsFolderPath()},
    };
    for (auto const& row : rows) {
        auto* box = child<QComboBox>(row.box);
        ASSERT_TRUE(row.defaultPath.startsWith(home.path())) << row.defaultPath.toStdString();

        row.store(row.defaultPath);
        tab->RestoreSettings();
        EXPECT_EQ(Items(box), QStringList {row.defaultPath}) << row.box;
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_TRUE(QFileInfo(row.defaultPath).isDir());

        // A missing current folder is made when the page is restored.
        const QString current = dir.filePath(QString(row.box) + "/missing");
        row.store(current);
        tab->RestoreSettings();
        EXPECT_EQ(Items(box), (QStringList {row.defaultPath, "-", current})) << row.box;
        EXPECT_EQ(box->currentIndex(), 2);
        EXPECT_EQ(box->currentData().toString(), current);
        EXPECT_TRUE(QFileInfo(current).isDir());
    }
    // Every report of the rebuilds ended on the stored folder: nothing is pending.
    EXPECT_TRUE(watcher->GetPendingKeys().empty());
    EXPECT_TRUE(alerts.Records().empty());
}

TEST_F(FilesTabTest, ScreenshotFormatFollowsTheStoredExtension)
{
    auto* format = child<QComboBox>("screenshotFormat");
    EXPECT_EQ(format->count(), 3);
    struct Row
    {
        QString stored;
        QString shown;
    };
    const Row rows[] = {{"png", "PNG"}, {"JPG", "JPG"}, {"bmp", "BMP"}, {"gif", "PNG"}, {"", "PNG"}};
    for (auto const& row : rows) {
        // From another item first, so that every row moves the selection.
        format->setCurrentIndex(row.shown == "BMP" ? 2 : 1);
        host.kit.paths->SetScreenshotsFileExt(row.stored);
        tab->RestoreSettings();
        EXPECT_EQ(format->currentText(), row.shown) << row.stored.toStdString();
    }
    watcher->calls.clear();
    format->setCurrentIndex(2);
    EXPECT_EQ(watcher->calls, (std::vector<std::string> {"OnScreenshotFileExtChanged(jpg)"}));
}

TEST_F(FilesTabTest, FastCaptureActionAndTemporaryFiles)
{
    auto* editor = child<QRadioButton>("openEditorAfterFastCapture");
    auto* folder = child<QRadioButton>("openFileAfterFastCapture");
    struct Row
    {
        int stored;
        QRadioButton* ticked;
    };
    for (auto const& row : {Row {1, folder}, Row {0, editor}, Row {1, folder}, Row {2, editor}}) {
        host.kit.uiSettings->SetOpenActionOnVideoFastCaptureFinish(OpenActionForFastCapture(row.stored));
        tab->RestoreSettings();
        EXPECT_TRUE(row.ticked->isChecked()) << row.stored;
    }
    // Restoring does not report the radio buttons; clicks do.
    watcher->calls.clear();
    folder->click();
    editor->click();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(child<VLabel>("deleteTemporaryFilesLabel"), &press);
    const bool deleting = child<QCheckBox>("deleteTemporaryFiles")->isChecked();
    EXPECT_EQ(watcher->calls,
        (std::vector<std::string> {"OnOpenActionOnVideoFastCaptureFinishChanged(1)",
            "OnOpenActionOnVideoFastCaptureFinishChanged(0)",
            std::string("OnDeleteProjectAfterConversionChanged(") + (deleting ? "true" : "false") + ")"}));
}

TEST_F(FilesTabTest, AnUnusableFolderIsToldAndNeitherReportedNorAccepted)
{
    const QString bad = dir.filePath("bad*name");
    host.kit.paths->SetScreenshotsFolderPath(bad);
    tab->RestoreSettings();
    ASSERT_EQ(alerts.Records().size(), 1u);
    auto const& alert = alerts.Records()[0];
    EXPECT_EQ(alert.level, 0);
    EXPECT_TRUE(alert.title.isEmpty());
    EXPECT_EQ(alert.text, "Unsupported symbols: " + bad);
    EXPECT_EQ(alert.buttons, QMessageBox::Ok);
    EXPECT_EQ(alert.parent, tab.get());
    for (auto const& call : watcher->calls)
        EXPECT_EQ(call.find(bad.toStdString()), std::string::npos) << call;

    // The video folder is asked first and passes; the screenshot folder refuses with one more message.
    alerts.Clear();
    EXPECT_FALSE(tab->ValidateSettings());
    ASSERT_EQ(alerts.Records().size(), 1u);
    EXPECT_EQ(alerts.Records()[0].text, "Unsupported symbols: " + bad);

    host.kit.paths->SetScreenshotsFolderPath(dir.filePath("good"));
    tab->RestoreSettings();
    alerts.Clear();
    EXPECT_TRUE(tab->ValidateSettings());
    EXPECT_TRUE(alerts.Records().empty());
}

TEST_F(FilesTabTest, BrowseAddsAFolderOnceWithATrailingSlash)
{
    auto* box = child<QComboBox>("directoryVideoSave");
    auto* browse = child<QPushButton>("selectDirectoryVideoSave");
    const QString chosen = dir.filePath("chosen");
    QDir().mkpath(chosen);
    // Stored without the slash, the same folder chosen through Browse is another item.
    host.kit.paths->SetResultsFolderPath(chosen);
    tab->RestoreSettings();
    const int before = box->count();
    watcher->calls.clear();

    ChooseFolder(chosen);
    browse->click();
    EXPECT_EQ(box->count(), before + 1);
    EXPECT_EQ(box->currentData().toString(), chosen + "/");
    EXPECT_EQ(watcher->calls, (std::vector<std::string> {"ResultFolderPathChanged(" + chosen.toStdString() + "/)"}));

    // Chosen again: the item there is selected, none added.
    box->setCurrentIndex(0);
    ChooseFolder(chosen);
    browse->click();
    EXPECT_EQ(box->count(), before + 1);
    EXPECT_EQ(box->currentData().toString().toStdString(), (chosen + "/").toStdString());

    // Cancelled: nothing moves.
    box->setCurrentIndex(0);
    watcher->calls.clear();
    ChooseFolder(QString());
    browse->click();
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(watcher->calls.empty());
}

TEST_F(FilesTabTest, HidingThePageClosesAnOpenFolderDialog)
{
    auto* box = child<QComboBox>("directoryScreenshotSave");
    const int index = box->currentIndex();
    bool closed = false;
    WhenFolderDialogShows([&](QFileDialog* dialog) {
        QPointer<QFileDialog> watched = dialog;
        tab->hide();
        closed = !watched || !watched->isVisible();
    });
    child<QPushButton>("selectDirectoryScreenshot")->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(box->currentIndex(), index);
}

} // namespace
