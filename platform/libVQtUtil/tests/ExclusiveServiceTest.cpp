#include "libVQtUtil/ExclusiveService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Heard
{
    explicit Heard(ExclusiveClient& client)
        : intercepted(&client, &ExclusiveClient::intercepted)
        , released(&client, &ExclusiveClient::released)
        , other(&client, &ExclusiveClient::otherClientAppeared)
    { }
    void clear()
    {
        intercepted.clear();
        released.clear();
        other.clear();
    }
    QSignalSpy intercepted;
    QSignalSpy released;
    QSignalSpy other;
};

TEST(ExclusiveService, OneClientHoldsItAndTheOthersHearWhenItMoves)
{
    ExclusiveService service;
    ExclusiveClient a(&service), b(&service), c(&service);
    Heard heardA(a), heardB(b), heardC(c);
    QSignalSpy changed(&service, &ExclusiveService::clientChanged);

    a.use();
    EXPECT_TRUE(a.isInUse());
    EXPECT_EQ(service.currentClient(), &a);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<QObject*>(), &a);
    heardA.clear();
    heardB.clear();
    heardC.clear();

    b.use();
    EXPECT_TRUE(b.isInUse());
    EXPECT_FALSE(a.isInUse());
    EXPECT_EQ(service.currentClient(), &b);
    ASSERT_EQ(changed.count(), 1) << "one change per move";
    EXPECT_EQ(changed.takeFirst().at(0).value<QObject*>(), &b);
    EXPECT_EQ(heardA.intercepted.count(), 1);
    EXPECT_EQ(heardA.released.count(), 1);
    EXPECT_EQ(heardC.other.count(), 1);
    EXPECT_EQ(heardC.intercepted.count() + heardC.released.count(), 0);
    EXPECT_EQ(heardB.intercepted.count() + heardB.released.count() + heardB.other.count(), 0)
        << "the new holder hears nothing";

    b.use();
    EXPECT_EQ(changed.count(), 0) << "taking it again changes nothing";
    a.finalize();
    EXPECT_TRUE(b.isInUse()) << "only the holder gives it back";

    b.finalize();
    EXPECT_EQ(service.currentClient(), nullptr);
    EXPECT_FALSE(b.isInUse());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<QObject*>(), nullptr);

    c.use();
    heardC.clear();
    a.breakAll();
    EXPECT_EQ(service.currentClient(), nullptr);
    EXPECT_FALSE(c.isInUse());
    EXPECT_EQ(heardC.intercepted.count(), 1) << "broken by another client";
    EXPECT_EQ(heardC.released.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<QObject*>(), nullptr);
}

TEST(ExclusiveService, AHolderThatGoesAwayLeavesTheServiceFree)
{
    ExclusiveService service;
    QSignalSpy changed(&service, &ExclusiveService::clientChanged);
    {
        ExclusiveClient gone(&service);
        gone.use();
    }
    EXPECT_EQ(service.currentClient(), nullptr);
    EXPECT_EQ(changed.last().at(0).value<QObject*>(), nullptr);

    ExclusiveService other;
    ExclusiveClient client(&service);
    client.use();
    QSignalSpy released(&client, &ExclusiveClient::released);
    client.setService(&other);
    EXPECT_EQ(service.currentClient(), nullptr) << "moving to another service gives the first one back";
    EXPECT_EQ(released.count(), 1);
    EXPECT_FALSE(client.isInUse());
}

} // namespace
