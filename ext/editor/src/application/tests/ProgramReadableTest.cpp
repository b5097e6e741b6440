// What a new user reads and clicks in the editor's window, seen on the screen of a session of its own.
#include "ProgramSupport.h"

#include <QProcess>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

class ReadableProgram : public EditorProgram
{
protected:
    // Waits until a tutorial page dims the settled window.
    bool waitForPage(QString const& window)
    {
        QImage last;
        return ProgramSession::waitFor(
            [&] {
                QRect const area = session.geometry(window);
                QImage const shot = session.grab(QStringLiteral("page")).copy(area);
                bool const settled = !last.isNull() && shot == last;
                last = shot;
                // Dimmed, not merely short of undimmed: a window not painted yet is neither.
                return settled && showsDimmed(shot);
            },
            30000);
    }

    // The windows of the editor's menus that show now, beside the main window.
    QStringList menus(QString const& window) const
    {
        QStringList shown = session.windowsOfClass(QStringLiteral("klipwerk-app"));
        shown.removeAll(window);
        return shown;
    }
};

TEST_F(ReadableProgram, AClickOnFileClosesTheWelcomePageAndOpensTheMenu)
{
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitForPage(window)) << "the welcome page of a first start";
    QStringList const before = menus(window);

    // "File" is the first title of the menu bar at the window's top left.
    ASSERT_TRUE(session.click(window, QPoint(22, 10)));
    QStringList opened;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            opened = menus(window);
            return opened.size() > before.size();
        },
        20000))
        << "a menu opens with the click that closes the page";
    QImage const shot = session.grab(QStringLiteral("file-menu"));
    QRect const geometry = session.geometry(window);
    EXPECT_TRUE(showsUndimmed(shot, geometry)) << "the page is gone";
    if (!opened.isEmpty()) {
        QRect const menu = session.geometry(opened.last());
        EXPECT_LT(std::abs(menu.left() - geometry.left()), 40) << "the File menu, under its title";
        EXPECT_LT(std::abs(menu.top() - (geometry.top() + 22)), 12);
    }
    session.key(opened.isEmpty() ? window : opened.last(), QStringLiteral("Escape"));
    // Choosing counts the shown menus first: the one Escape closes must be gone by then.
    ASSERT_TRUE(ProgramSession::waitFor([&] { return menus(window).size() <= before.size(); }, 20000))
        << "Escape closes the menu";
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
}

} // namespace
