#include "TranscodingTestSupport.h"
#include "WallClock.h"

#include <QDateTime>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace TranscodingTest;

TEST(TranscodingClock, ElapsedTimeGrowsWhateverTheWallClockDoes)
{
    const auto toJustBeforeMidnight = [] {
        KwTest::setWallClockShiftMs(0);
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime target(now.date(), QTime(23, 59, 59, 600));
        KwTest::setWallClockShiftMs(now.msecsTo(target));
    };
    struct Case
    {
        const char* what;
        std::function<void()> beforeOpening;
        std::function<void()> afterOpening;
    } const cases[] = {
        {"across midnight", toJustBeforeMidnight, [] {}},
        {"clock set back an hour", [] {}, [] { KwTest::setWallClockShiftMs(-3600 * 1000LL); }},
        {"clock set forward a day", [] {}, [] { KwTest::setWallClockShiftMs(86400 * 1000LL); }},
    };
    for (const Case& c : cases) {
        KwTest::setWallClockShiftMs(0);
        c.beforeOpening();
        if (std::string(c.what) == "across midnight") {
            // The shift reaches Qt's clock.
            ASSERT_GE(QTime::currentTime(), QTime(23, 59, 59)) << QTime::currentTime().toString().toStdString();
        }
        QElapsedTimer real;
        real.start();
        RecordOwner dialogView;
        CountingDialog dialog(&dialogView.record);
        c.afterOpening();

        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogView.record.elapsedTime >= 1; }, 5000))
            << c.what << ": " << dialogView.record.elapsedTime;
        const long long bound = real.elapsed() / 1000 + 1;
        long long previous = 0;
        for (const RecordChange& change : dialogView.changes) {
            EXPECT_GE(change.elapsedTime, previous) << c.what;
            EXPECT_LE(change.elapsedTime, bound) << c.what;
            previous = change.elapsedTime;
        }
        const QString shown = dialog.findChild<QLabel*>("elapsed")->text();
        EXPECT_TRUE(shown == "00:01" || shown == "00:02") << c.what << ": " << shown.toStdString();
    }
    KwTest::setWallClockShiftMs(0);
}
