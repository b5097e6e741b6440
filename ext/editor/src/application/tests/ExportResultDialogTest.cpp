#include "gui/ExportResultDialog.h"
#include "UrlCatcher.h"

#include "Settings.h"

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// What a label puts on the screen: its text, rendered when the label takes it for rich text.
QString shownText(QLabel const* label)
{
    bool const rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Fresh settings, the built sounds beside the program, and a player that only counts.
class ExportResultDialogTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        m_resources = qgetenv("KLIPWERK_RESOURCES");
        qputenv("KLIPWERK_RESOURCES", KW_PROGRAM_FOLDER);
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"SupportEmailAddress", "mailto:help@klipwerk.example"}}));
        ExportResultDialog::setSoundPlayer([this](QString const& file) { played.append(file); });
    }

    void TearDown() override
    {
        ExportResultDialog::setSoundPlayer(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        if (m_resources.isNull())
            qunsetenv("KLIPWERK_RESOURCES");
        else
            qputenv("KLIPWERK_RESOURCES", m_resources);
    }

    static QCheckBox* box(ExportResultDialog& dialog)
    {
        return dialog.findChild<QCheckBox*>(QStringLiteral("openOutputCheckBox"));
    }
    static void pressOk(ExportResultDialog& dialog)
    {
        QPushButton* ok
            = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QStringList played;

private:
    QByteArray m_resources;
};

} // namespace

TEST_F(ExportResultDialogTest, SettingTheResultShowsItsPageAndPlaysItsSoundOnceBeforeTheDialogIsShown)
{
    struct Case
    {
        ExportResultDialog::Result result;
        bool notifications;
        QString title;
        bool successPage;
        QStringList sounds;
    } const cases[] = {
        {ExportResultDialog::Success, true, "Success", true,
            {Settings::notificationFile(Settings::NotificationFinish)}},
        {ExportResultDialog::Failure, true, "Failure", false,
            {Settings::notificationFile(Settings::NotificationError)}},
        {ExportResultDialog::Success, false, "Success", true, {}},
        {ExportResultDialog::Failure, false, "Failure", false, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + (c.notifications ? " with sounds" : " without sounds"));
        Settings::setNotificationsEnabled(c.notifications);
        played.clear();
        ExportResultDialog dialog(nullptr);
        EXPECT_TRUE(played.isEmpty());
        dialog.setResult(c.result);
        EXPECT_EQ(played, c.sounds);
        dialog.setOutputFileName(QStringLiteral("movie.mp4"));
        dialog.setErrorDescription(QStringLiteral("It went wrong."));
        dialog.show();
        EXPECT_EQ(played, c.sounds); // texts and showing play nothing more
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("successPage"))->isVisible(), c.successPage);
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("failurePage"))->isVisible(), !c.successPage);
        for (QString const& sound : c.sounds)
            EXPECT_TRUE(QFileInfo(sound).size() > 44) << sound.toStdString(); // the built sound is there

        // The news line shows while it has text.
        auto* info = dialog.findChild<QLabel*>(QStringLiteral("additionalInfo"));
        EXPECT_FALSE(info->isVisible());
        dialog.setAdditionalInfo(QStringLiteral("Uploaded."));
        EXPECT_TRUE(info->isVisible());
        dialog.setAdditionalInfo(QString());
        EXPECT_FALSE(info->isVisible());
    }
}

TEST_F(ExportResultDialogTest, TheOpenFolderChoiceIsKeptOnOkAndOnlyASuccessOpensTheFolder)
{
    {
        ExportResultDialog dialog(nullptr);
        dialog.setResult(ExportResultDialog::Success);
        dialog.show();
        EXPECT_TRUE(box(dialog)->isChecked()); // the default
        QTest::mouseClick(box(dialog), Qt::LeftButton);
        pressOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.openDirectorySelected());
    }
    EXPECT_FALSE(Settings::openOutputAfterExport());
    ExportResultDialog next(nullptr);
    EXPECT_FALSE(box(next)->isChecked());

    // Escape rejects: the choice is not kept.
    next.setResult(ExportResultDialog::Success);
    next.show();
    box(next)->setChecked(true);
    QTest::keyClick(&next, Qt::Key_Escape);
    EXPECT_EQ(next.result(), QDialog::Rejected);
    EXPECT_FALSE(Settings::openOutputAfterExport());

    struct Case
    {
        ExportResultDialog::Result result;
        bool checked;
        bool opens;
    } const cases[] = {
        {ExportResultDialog::Success, true, true},
        {ExportResultDialog::Success, false, false},
        {ExportResultDialog::Failure, true, false},
        {ExportResultDialog::Failure, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + (c.checked ? " checked" : " unchecked"));
        ExportResultDialog dialog(nullptr);
        dialog.setResult(c.result);
        dialog.show();
        box(dialog)->setChecked(c.checked); // hidden on the failure page, still held
        EXPECT_EQ(dialog.openDirectorySelected(), c.opens);
        pressOk(dialog);
        EXPECT_EQ(Settings::openOutputAfterExport(), c.checked); // kept on either page
    }
}

TEST_F(ExportResultDialogTest, LinksInTheErrorTextAreFollowedAndTheSupportAddressIsNamed)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    ExportResultDialog dialog(nullptr);
    dialog.setResult(ExportResultDialog::Failure);
    dialog.setErrorDescription(QStringLiteral("Read <a href=\"https://help.klipwerk.example/export\">the help</a>."));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    auto* error = dialog.findChild<QLabel*>(QStringLiteral("errorDescription"));
    EXPECT_EQ(shownText(error), QStringLiteral("Read the help."));
    // The keyboard reaches the link and follows it.
    error->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(error->hasFocus());
    QTest::keyClick(error, Qt::Key_Tab);
    QTest::keyClick(error, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls, QList<QUrl> {QUrl(QStringLiteral("https://help.klipwerk.example/export"))});

    auto* support = dialog.findChild<QLabel*>(QStringLiteral("supportInfo"));
    EXPECT_EQ(shownText(support), QStringLiteral("Please contact help@klipwerk.example to solve your problem."));
    EXPECT_TRUE(support->text().contains(QStringLiteral("href=\"mailto:help@klipwerk.example\"")));
}

TEST_F(ExportResultDialogTest, TheSavedFileIsNamedAsItIsEvenWhenItsNameLooksLikeMarkup)
{
    QString const names[]
        = {QStringLiteral("holiday.mp4"), QStringLiteral("<b>bold</b>.mp4"), QStringLiteral("<img src=\"x.png\">.mp4"),
            QStringLiteral("a &amp; b.mp4"), QStringLiteral("<a href=\"x\">link</a>")};
    for (QString const& name : names) {
        ExportResultDialog dialog(nullptr);
        dialog.setResult(ExportResultDialog::Success);
        dialog.setOutputFileName(name);
        auto* description = dialog.findChild<QLabel*>(QStringLiteral("description"));
        EXPECT_EQ(shownText(description), QStringLiteral("Your file '%1' has been saved successfully.").arg(name));
    }
}
