#include <corebase/EventHandlerList.h>
#include <corebase/ScopedFunctionCall.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class IObserver
{
public:
    virtual ~IObserver() = default;
    virtual void OnEvent(int value) = 0;
};

using List = Vorlix::Core::EventHandlerList<IObserver, Vorlix::Core::SyncExecutePolicy>;

struct Recorder : IObserver
{
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void OnEvent(int value) override
    {
        log.push_back(name + std::to_string(value));
        if (onEvent)
            onEvent();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onEvent;
};

} // namespace

TEST(EventHandlerList, RegistrationIgnoresNullAndDuplicatesAndKeepsOrder)
{
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log), c("c", log);
    List list;
    list.RegisterEventHandler(nullptr);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&b);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&c);
    list.UnregisterEventHandler(&b);
    list.PerformForEachEventHandler(&IObserver::OnEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"}));
}

TEST(EventHandlerList, ChangesDuringNotificationApplyToTheNextOne)
{
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log), late("n", log);
    List list;
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&b);
    // a removes itself and b, and adds a newcomer, while being notified.
    a.onEvent = [&] {
        list.UnregisterEventHandler(&a);
        list.UnregisterEventHandler(&b);
        list.RegisterEventHandler(&late);
    };
    list.PerformForEachEventHandler(&IObserver::OnEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));

    log.clear();
    list.PerformForEachEventHandler(&IObserver::OnEvent, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"n2"}));
}

TEST(EventHandlerList, NestedNotificationFromAnObserverDoesNotDeadlock)
{
    std::vector<std::string> log;
    Recorder a("a", log);
    List list;
    list.RegisterEventHandler(&a);
    int depth = 0;
    a.onEvent = [&] {
        if (++depth < 3)
            list.PerformForEachEventHandler(&IObserver::OnEvent, depth + 1);
    };
    list.PerformForEachEventHandler(&IObserver::OnEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a3"}));
}

TEST(ScopedFunctionCall, RunsOnceAtScopeEndUnlessReleased)
{
    int calls = 0;
    {
        Vorlix::Core::ScopedFunctionCall call([&] { ++calls; });
        Vorlix::Core::ScopedFunctionCall moved(std::move(call));
    }
    EXPECT_EQ(calls, 1);
    {
        Vorlix::Core::ScopedFunctionCall call([&] { ++calls; });
        call.Release();
    }
    EXPECT_EQ(calls, 1);
}
