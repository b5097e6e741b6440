#include <appactions/ExternalStimulus.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Vorlix::ExternalStimulus::Action;
using Vorlix::ExternalStimulus::ActionStorage;

TEST(ActionStorage, RunsInOrderRemovesByIdAndKeepsWhatArrivesWhileRunning)
{
    ActionStorage storage;
    std::string log;
    storage.Add(Action("a", [&] { log += "a"; }));
    storage.Add(Action("b", [&] { log += "b"; }));
    storage.Add(Action());
    storage.Add(Action("c", [&] {
        log += "c";
        EXPECT_TRUE(storage.IsBusy());
        storage.Add(Action("late", [&] { log += "L"; }));
    }));
    storage.Remove("b");
    storage.Remove("unknown");
    storage.ExecAll();
    EXPECT_EQ(log, "ac");
    EXPECT_FALSE(storage.IsBusy());
    EXPECT_FALSE(storage.IsEmpty());
    storage.ExecAll();
    EXPECT_EQ(log, "acL");
    EXPECT_TRUE(storage.IsEmpty());
}

} // namespace
