#include "Utility/NotifiedLockableAdapter.h"
#include "Utility/QStringPath.h"
#include "Utility/RecursiveBoolLock.h"
#include "Utility/ScopedFlagInvert.h"

#include <QString>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(UtilityScopedFlagInvert, InvertsForTheScopeAndBack)
{
    for (bool const initial : {false, true}) {
        bool flag = initial;
        {
            Vorlix::Util::ScopedFlagInvert guard(flag);
            EXPECT_EQ(flag, !initial);
            {
                Vorlix::Util::ScopedFlagInvert nested(flag);
                EXPECT_EQ(flag, initial);
            }
            EXPECT_EQ(flag, !initial);
        }
        EXPECT_EQ(flag, initial);
    }

    bool flag = false;
    try {
        Vorlix::Util::ScopedFlagInvert guard(flag);
        throw std::runtime_error("leave");
    } catch (std::runtime_error const&) { }
    EXPECT_FALSE(flag);
}

TEST(UtilityQStringPath, HoldsTheUtf8Bytes)
{
    EXPECT_TRUE(Vorlix::Util::pathFromQString(QString()).empty());
    QString const text = QStringLiteral("/tmp/K\u00e4se \u6f22.mkv");
    Vorlix::ioPath path("old");
    EXPECT_EQ(&Vorlix::Util::innerFrom(path, text), &path);
    EXPECT_EQ(path.string(), std::string("/tmp/K\xc3\xa4se \xe6\xbc\xa2.mkv"));
}

class Gate : public Vorlix::NotifiedLockableAdapter<Vorlix::RecursiveBoolLock>
{
public:
    std::vector<std::string> events;

protected:
    void on_lock_acquired() override { events.push_back("acquired " + std::to_string(lockable().holders())); }
    void on_lock_released() override { events.push_back("released " + std::to_string(lockable().holders())); }
    void on_lock_released() const override { m_constReleases++; }

public:
    mutable int m_constReleases = 0;
};

TEST(UtilityNotifiedLockable, HooksFollowEveryLockAndUnlock)
{
    Gate gate;
    {
        std::lock_guard<Gate> outer(gate);
        std::lock_guard<Gate> inner(gate);
        EXPECT_TRUE(gate.lockable().isLocked());
    }
    EXPECT_FALSE(gate.lockable().isLocked());
    EXPECT_EQ(gate.events, (std::vector<std::string> {"acquired 1", "acquired 2", "released 1", "released 0"}));

    Gate const& constGate = gate;
    EXPECT_TRUE(constGate.try_lock());
    constGate.unlock();
    EXPECT_EQ(gate.m_constReleases, 1);

    // Unlocking a free lock keeps it free.
    gate.unlock();
    EXPECT_EQ(gate.lockable().holders(), 0);
}

} // namespace
