#include <corebase/RefCountable.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class IThing : public virtual Vorlix::IRefCountable
{
public:
    virtual int value() const = 0;
};

class Thing : public Vorlix::RefCountImpl<IThing>
{
public:
    explicit Thing(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~Thing() override { ++m_destroyed; }
    int value() const override { return 7; }

private:
    std::atomic<int>& m_destroyed;
};

} // namespace

TEST(RefCountable, CountsHoldersAndDeletesOnLastRelease)
{
    std::atomic<int> destroyed{0};
    Vorlix::RefPtr<IThing> first(new Thing(destroyed));
    EXPECT_EQ(first->GetRefCount(), 1);
    {
        Vorlix::RefPtr<IThing> second = first;
        EXPECT_EQ(first->GetRefCount(), 2);
    }
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    first.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCountable, LastHolderOnAnyThreadReleasesExactlyOnce)
{
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> destroyed{0};
        Vorlix::RefPtr<IThing> shared(new Thing(destroyed));
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([copy = shared, &go]() mutable {
                while (!go)
                    std::this_thread::yield();
                for (int i = 0; i < 1000; ++i) {
                    Vorlix::RefPtr<IThing> local = copy;
                    ASSERT_EQ(local->value(), 7);
                }
                copy.reset();
            });
        }
        shared.reset();
        go = true;
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(destroyed, 1);
    }
}
