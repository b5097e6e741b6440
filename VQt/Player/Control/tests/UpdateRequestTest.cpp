#include <QDebug>
#include <QString>

#include <boost/optional/optional_io.hpp>

#include <gtest/gtest.h>

#include <playctl/Control.h>
#include <playctl/CoreControl.h>

using namespace Vorlix::Player;
using Request = Control::UpdateRequest;

namespace {

Request make(boost::optional<Control::PlaybackState> state, boost::optional<long long> pos, boost::optional<int> frame,
    boost::optional<bool> avail)
{
    Request request;
    request.state = state;
    request.pos = pos;
    request.frame = frame;
    request.avail = avail;
    return request;
}

TEST(PlayCtlUpdateRequestTest, MergeAddsStepsAndReplacesTheRest)
{
    struct Case
    {
        Request own;
        Request other;
        Request expected;
    };
    const Case cases[] = {
        {make(Control::Playing, 10, 1, true), make(Control::Paused, 20, 2, false), make(Control::Paused, 20, 3, false)},
        {make(Control::Playing, 10, 1, true), Request(), make(Control::Playing, 10, 1, true)},
        {Request(), make(boost::none, boost::none, -1, boost::none), make(boost::none, boost::none, -1, boost::none)},
        {make(boost::none, 5, 1, boost::none), make(boost::none, boost::none, -1, boost::none),
            make(boost::none, 5, 0, boost::none)},
    };
    for (const Case& c : cases) {
        Request merged = c.own;
        merged.merge(c.other);
        EXPECT_EQ(merged.state, c.expected.state);
        EXPECT_EQ(merged.pos, c.expected.pos);
        EXPECT_EQ(merged.frame, c.expected.frame);
        EXPECT_EQ(merged.avail, c.expected.avail);
    }
    EXPECT_TRUE(Request().empty());
    EXPECT_FALSE(make(boost::none, boost::none, 0, boost::none).empty());
}

TEST(PlayCtlUpdateRequestTest, DebugForm)
{
    QString text;
    QDebug(&text) << make(Control::Playing, boost::none, -2, true);
    EXPECT_EQ(text.simplified().toStdString(), "state ( 1 ) pos ( none ) frame ( -2 ) avail ( true )");
}

TEST(CoreControlTimeTest, MillisecondsBecomeTheLastMicrosecond)
{
    const std::pair<long long, long long> cases[] = {{-1, 0}, {-5, 0}, {0, 999}, {5, 5999}, {1000, 1000999}};
    for (const auto& [ms, us] : cases)
        EXPECT_EQ(engineTimeOf(ms), us) << ms;
}

} // namespace
