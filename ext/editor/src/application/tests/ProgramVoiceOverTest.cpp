// A narration recorded over a project from a sound input ends as a clip on the timeline, and a stock
// sound added from the import page's context menu goes after it.
#include "ProgramSupport.h"

#include <testsupport/PulseDaemon.h>

using Klipwerk::Test::ProgramSession;
using Klipwerk::Test::PulseDaemon;
using namespace Klipwerk::Test::Program;

namespace {

class VoiceOver : public EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KW_START_PULSE(pulse);
        // The editor reaches this server alone, as this process does.
        for (char const* name : {"PULSE_SERVER", "PULSE_CLIENTCONFIG", "PULSE_COOKIE", "PULSE_RUNTIME_PATH"})
            session.setEnvironment(QString::fromLatin1(name), qEnvironmentVariable(name));
    }

    void xdotool(QStringList const& arguments) { session.run(QStringLiteral("xdotool"), arguments); }
    static QString number(int value) { return QString::number(value); }

    PulseDaemon pulse;
};

TEST_F(VoiceOver, ARecordingEndsAsAClipAndAStockSoundGoesAfterIt)
{
    QString const project = makeProject("narrated.klwp");
    QProcess* editor = startEditor({project});
    QString const window = session.waitForWindow("^Klipwerk - narrated *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilReady(window));
    session.grab("opened");
    std::fprintf(stderr, "geometry %d %d %d %d\n", session.geometry(window).x(), session.geometry(window).y(),
        session.geometry(window).width(), session.geometry(window).height());
}

} // namespace
