// The start dialog as a user meets it: the first start of the editor in a fresh home, before anything else.
#include "ProgramSupport.h"

#include <QProcess>

#include <functional>
#include <vector>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

class StartDialogProgram : public EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (!IsSkipped())
            showStartDialog(true);
    }

    // Waits for the start dialog to show its two mode buttons, each with its own icon in the theme's colours; its id.
    QString waitForDialog()
    {
        QString const dialog = session.waitForWindow(QStringLiteral("^New project$"));
        if (dialog.isEmpty())
            return dialog;
        bool const shown = ProgramSession::waitFor(
            [&] {
                QRect const area = session.geometry(dialog);
                QImage const shot = session.grab(QStringLiteral("start")).copy(area);
                // The band of the icons, which stand on the pictures' lower edges.
                QRect const left(0, shot.height() * 66 / 100, shot.width() / 2, shot.height() / 10);
                QRect const right = left.translated(shot.width() / 2, 0);
                return ProgramSession::hasColour(shot, left, QColor(0xe8, 0x6e, 0x59), 12, 40)
                    && ProgramSession::hasColour(shot, right, QColor(0x4f, 0xb3, 0xa9), 12, 40)
                    && !ProgramSession::hasColour(shot, left, QColor(0x4f, 0xb3, 0xa9), 12, 40);
            },
            30000);
        return shown ? dialog : QString();
    }

    // A point of a mode button: the lower part of the dialog's left or right half, on the button's text.
    static QPoint modeButton(QRect const& dialog, bool easy)
    {
        return QPoint(dialog.width() * (easy ? 3 : 1) / 4, dialog.height() * 9 / 10);
    }

    QProcess* editor = nullptr;
};

TEST_F(StartDialogProgram, EasyModeOpensTheFilmMakerOnTheNewProject)
{
    editor = startEditor({});
    QString const dialog = waitForDialog();
    ASSERT_FALSE(dialog.isEmpty()) << editor->readAllStandardError().toStdString();

    ASSERT_TRUE(session.click(dialog, modeButton(session.geometry(dialog), true)));
    QString const wizard = session.waitForWindow(QStringLiteral("^Film Maker$"), 30000);
    ASSERT_FALSE(wizard.isEmpty()) << editor->readAllStandardError().toStdString();
    EXPECT_TRUE(session.waitForNoWindow(QStringLiteral("^New project$"), 10000));
    session.grab(QStringLiteral("film-maker"));
}

TEST_F(StartDialogProgram, TheFullModeAndTheCloseButtonLeaveTheEmptyProjectInTheEditor)
{
    // The close button stands at the top left, the full mode on the left half.
    struct Case
    {
        char const* name;
        std::function<QPoint(QRect const&)> where;
    };
    std::vector<Case> const cases {{"full mode", [](QRect const& dialog) { return modeButton(dialog, false); }},
        {"close", [](QRect const&) { return QPoint(40, 37); }}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        editor = startEditor({});
        QString const dialog = waitForDialog();
        ASSERT_FALSE(dialog.isEmpty()) << editor->readAllStandardError().toStdString();
        ASSERT_TRUE(session.click(dialog, c.where(session.geometry(dialog))));
        ASSERT_TRUE(session.waitForNoWindow(QStringLiteral("^New project$"), 20000));
        QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
        ASSERT_FALSE(window.isEmpty());
        EXPECT_TRUE(waitUntilReady(window)) << "the editor takes the user with the empty project";
        EXPECT_TRUE(session.windows(QStringLiteral("^Film Maker$")).isEmpty());
        // Quit, so that the next case starts an editor of its own.
        ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
        ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
    }
}

} // namespace
