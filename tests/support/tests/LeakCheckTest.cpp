#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <string>

// The suite's leak suppressions must cover what Qt itself keeps until exit and nothing more: a leak in
// project code stays reported however Qt reached that code (a timer, a queued slot, a thread, a paint).
// The probe leaks on purpose in a process of its own, so this test itself stays clean.

namespace {

struct ProbeRun
{
    int exitCode = -1;
    std::string errors;
};

ProbeRun runProbe(const QString& where)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1:abort_on_error=0"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" KW_LSAN_SUPPRESSIONS ":print_suppressions=0:exitcode=23"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KW_LEAK_PROBE), {where});
    ProbeRun run;
    if (!probe.waitForFinished(120000)) {
        probe.kill();
        probe.waitForFinished(5000);
        return run;
    }
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    run.errors = probe.readAllStandardError().toStdString();
    return run;
}

bool leakCheckBuilt()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

} // namespace

class LeakCheck : public ::testing::TestWithParam<const char*>
{
};

TEST_P(LeakCheck, ALeakInProjectCodeThatQtCalledIsReported)
{
    if (!leakCheckBuilt())
        GTEST_SKIP() << "only the AddressSanitizer build checks for leaks";
    const ProbeRun run = runProbe(QString::fromLatin1(GetParam()));
    EXPECT_EQ(run.exitCode, 23) << run.errors;
    EXPECT_NE(run.errors.find("Direct leak of 1000 byte(s) in 1 object(s)"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("leakFromProjectCode"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Callers, LeakCheck, ::testing::Values("timer", "slot", "thread", "paint"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(LeakCheckClean, AWidgetProgramThatLeaksNothingEndsWithoutAReport)
{
    if (!leakCheckBuilt())
        GTEST_SKIP() << "only the AddressSanitizer build checks for leaks";
    const ProbeRun run = runProbe(QStringLiteral("none"));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("LeakSanitizer"), std::string::npos) << run.errors;
}
