#include "UtilTestSupport.h"

#include <Dialog.h>

#include <QPushButton>

#include <gtest/gtest.h>

using Klipwerk::Test::BoxAnswerer;
using Klipwerk::Test::UtilFixture;

namespace {

using UtilDialogTest = UtilFixture;

TEST_F(UtilDialogTest, AutotestAnswersAtOnceAndOpensNoWindow)
{
    Dialog::initialize(true);
    BoxAnswerer answerer([](QMessageBox* box) { box->reject(); });
    const int windowsBefore = QApplication::topLevelWidgets().size();

    bool save = true;
    EXPECT_TRUE(Dialog::alertModifiedProject(save));
    EXPECT_FALSE(save);
    EXPECT_TRUE(Dialog::alertOverwrite("/a/b.klwp"));
    EXPECT_FALSE(Dialog::alertRestoreSession());
    Dialog::showFileInfo(nullptr);
    Dialog::showWarning("t", "x");
    EXPECT_EQ(Dialog::alertMissingFile("a.mp4", "/gone"), Dialog::Skip);
    EXPECT_FALSE(Dialog::showHasFailedFiles(true, "x"));
    Dialog::showCriticalError(*qApp, "mailto:help@example.org");
    EXPECT_FALSE(Dialog::alertAction("t", "x", "Yes", "No"));

    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST_F(UtilDialogTest, ModifiedProjectOffersSaveDontSaveAndCancel)
{
    struct Case
    {
        QMessageBox::StandardButton press;
        bool result;
        bool save;
    };
    for (const Case& c : {Case {QMessageBox::Save, true, true}, Case {QMessageBox::Discard, true, false},
             Case {QMessageBox::Cancel, false, false}}) {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Save project");
            EXPECT_EQ(box->text(), "Warning! Current project is not saved. Save project before operation?");
            EXPECT_EQ(box->property("alertLevel").toInt(), 2);
            EXPECT_EQ(box->button(QMessageBox::Discard)->text(), "Don't save");
            EXPECT_EQ(box->standardButtons(), QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Discard);
            box->button(c.press)->click();
        });
        bool save = !c.save;
        EXPECT_EQ(Dialog::alertModifiedProject(save), c.result);
        EXPECT_EQ(save, c.save);
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST_F(UtilDialogTest, OverwriteAndRestoreQuestions)
{
    const QString path = "/films/<b>bold</b>.mp4";
    {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "File exists");
            EXPECT_EQ(box->text(), "File \"" + path + "\" already exists. Overwrite it?");
            // A file name is shown as it is, never read as markup.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_TRUE(Dialog::alertOverwrite(path));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        EXPECT_FALSE(Dialog::alertOverwrite(path));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Recover editing session");
            EXPECT_EQ(box->text(), "Your last editing session ended unexpectedly. Do you want to restore it?");
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            box->button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(Dialog::alertRestoreSession());
    }
}

TEST_F(UtilDialogTest, MissingFileBoxHasBrowseSkipAbortAndNoCloseButton)
{
    struct Case
    {
        const char* press; // nullptr: closed without a button
        Dialog::MissingFileChoice choice;
    };
    for (const Case& c : {Case {"Browse", Dialog::Browse}, Case {"Skip", Dialog::Skip}, Case {"Abort", Dialog::Abort},
             Case {nullptr, Dialog::Skip}}) {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Can't open the file");
            EXPECT_EQ(box->text(),
                "Could not find the file <i>a</i>.mp4 at the specified location: /old/place. The "
                "file may have been moved or deleted. Click Browse to find the file at its new "
                "location.");
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(BoxAnswerer::buttonTexts(box).size(), 3);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Browse")), QMessageBox::AcceptRole);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Skip")), QMessageBox::RejectRole);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Abort")), QMessageBox::RejectRole);
            EXPECT_EQ(box->standardButtons(), QMessageBox::NoButton);
            const Qt::WindowFlags flags = box->windowFlags();
            EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
            EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
            if (c.press)
                BoxAnswerer::buttonWithText(box, c.press)->click();
            else
                box->done(0);
        });
        EXPECT_EQ(Dialog::alertMissingFile("<i>a</i>.mp4", "/old/place"), c.choice) << (c.press ? c.press : "closed");
    }
}

TEST_F(UtilDialogTest, FailedFilesKeepOrRemove)
{
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Can't open files");
            EXPECT_EQ(box->text(), "Some of the files can't be opened.");
            EXPECT_EQ(box->textFormat(), Qt::RichText);
            EXPECT_EQ(box->property("alertLevel").toInt(), 1);
            ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
            EXPECT_EQ(box->buttons().size(), 1);
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_FALSE(Dialog::showHasFailedFiles(false, QString()));
    }
    for (const char* press : {"Remove", "Keep"}) {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->text(),
                "Two files failed.<br>Please choose:<br>Remove unopened files from the project or keep them?");
            EXPECT_EQ(BoxAnswerer::buttonTexts(box).size(), 2);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Keep")), QMessageBox::RejectRole);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Remove")), QMessageBox::AcceptRole);
            EXPECT_TRUE(box->isModal());
            EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
            BoxAnswerer::buttonWithText(box, press)->click();
        });
        EXPECT_EQ(Dialog::showHasFailedFiles(true, "Two files failed."), QString(press) == "Remove") << press;
    }
}

TEST_F(UtilDialogTest, ActionWarningAndCriticalError)
{
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QMessageBox().addButton(QMessageBox::Ok)->text());
            EXPECT_EQ(box->property("alertLevel").toInt(), 0);
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_TRUE(Dialog::alertAction("Title", "Text", QString(), QString()));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Go on");
            EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "Stop");
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_FALSE(Dialog::alertAction("Title", "Text", "Go on", "Stop"));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Heads up");
            EXPECT_EQ(box->textFormat(), Qt::RichText);
            EXPECT_EQ(box->property("alertLevel").toInt(), 1);
            box->button(QMessageBox::Ok)->click();
        });
        Dialog::showWarning("Heads up", "<b>careful</b>");
        EXPECT_EQ(answerer.count(), 1);
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Critical error");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->parentWidget(), nullptr);
            EXPECT_EQ(box->text(),
                "Unknown problem has been detected.<br><br>Please contact us at <a "
                "href=\"mailto:help@example.org\">help@example.org</a> to solve this problem.");
            box->button(QMessageBox::Ok)->click();
        });
        Dialog::showCriticalError(*qApp, "mailto:help@example.org");
        EXPECT_EQ(answerer.count(), 1);
    }
}

} // namespace
