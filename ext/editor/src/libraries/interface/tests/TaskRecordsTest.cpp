#include "Report/Progress.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"
#include "Task/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class HookLog : public Task::View
{
public:
    HookLog()
        : PubSub::Agent("HookLog")
    { }
    std::vector<std::string> hooks;

protected:
    void typeChanged() override { hooks.push_back("type"); }
    void executorChanged() override { hooks.push_back("executor"); }
    void progressChanged() override { hooks.push_back("progress"); }
    void taskStarted() override { hooks.push_back("started"); }
    void taskCancelled() override { hooks.push_back("cancelled"); }
    void taskFinished() override { hooks.push_back("finished"); }
    void taskChanged(Task::Object const*, Task::Object const*, Task::Object const*) override
    {
        hooks.push_back("taskChanged");
    }
};

struct Fields
{
    Task::Object::Type type;
    int priority;
    Task::Object::State state;
    bool executor;
    double progress;
};

struct ChangeCase
{
    char const* name;
    Fields before;
    Fields after;
    std::vector<std::string> hooks;
};

Task::Object::Executor* const kExecutor = reinterpret_cast<Task::Object::Executor*>(0x1000);

void assign(Task::Object& task, Fields const& fields)
{
    task.type = fields.type;
    task.priority = fields.priority;
    task.state = fields.state;
    task.executor = fields.executor ? kExecutor : nullptr;
    task.progress = fields.progress;
}

} // namespace

TEST(TaskRecords, RegistryCreatesRecordsWithTheirDefaults)
{
    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("Task"));
    auto* task = dynamic_cast<Task::Object*>(created.get());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->type, Task::Object::Invalid);
    EXPECT_EQ(task->priority, 1);
    EXPECT_EQ(task->state, Task::Object::Waiting);
    EXPECT_EQ(task->executor, nullptr);
    EXPECT_EQ(task->progress, 0.0);
    EXPECT_EQ(task->GetNameInArchive(), "Task");

    std::unique_ptr<Serialize::ISerializable> createdProgress(factory.CreateObject("Report::Progress"));
    auto* progress = dynamic_cast<Report::Progress*>(createdProgress.get());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->total, 0);
    EXPECT_EQ(progress->passed, 0);
    EXPECT_EQ(progress->label, nullptr);
    EXPECT_EQ(progress->title, nullptr);
    EXPECT_EQ(progress->cancelButtonText, nullptr);
    EXPECT_FALSE(progress->isCanceled);
    EXPECT_TRUE(progress->uniqueModal);
}

TEST(TaskRecords, LogWritesTheFieldsInOrder)
{
    Task::Object task;
    task.type = Task::Object::Blocking;
    task.priority = 2;
    task.state = Task::Object::Started;
    task.progress = 0.5;
    std::ostringstream out;
    Serialize::ILogger::fullDump(out, &task);
    std::string const text = out.str();
    std::size_t const type = text.find("type: 1 priority: 2 state: 1 executor: ");
    EXPECT_NE(type, std::string::npos) << text;
    EXPECT_NE(text.find("progress: 0.5", type), std::string::npos) << text;
    EXPECT_NE(text.find("<Task oid="), std::string::npos) << text;
}

TEST(TaskRecords, TypeNames)
{
    EXPECT_STREQ(Task::TaskTypeStr(Task::Object::Computing), "Computing");
    EXPECT_STREQ(Task::TaskTypeStr(Task::Object::Blocking), "Blocking");
    EXPECT_STREQ(Task::TaskTypeStr(Task::Object::Analyzing), "Analyzing");
    EXPECT_STREQ(Task::TaskTypeStr(Task::Object::Invalid), "Invalid");
    EXPECT_STREQ(Task::TaskTypeStr(static_cast<Task::Object::Type>(4)), "Unknown task type");
    EXPECT_STREQ(Task::TaskTypeStr(static_cast<Task::Object::Type>(-1)), "Unknown task type");
}

TEST(TaskView, ReportsOneHookPerChangedFieldAndStateReached)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    using T = Task::Object;
    ChangeCase const cases[] = {
        {"started to finished", {T::Computing, 1, T::Started, true, 0.5}, {T::Computing, 1, T::Finished, true, 0.5},
            {"finished"}},
        {"back to waiting", {T::Computing, 1, T::Finished, true, 1.0}, {T::Computing, 1, T::Waiting, true, 1.0}, {}},
        {"cancelled", {T::Blocking, 1, T::Started, true, 0.2}, {T::Blocking, 1, T::Cancelled, true, 0.2},
            {"cancelled"}},
        {"progress and start", {T::Blocking, 1, T::Waiting, true, 0.0}, {T::Blocking, 1, T::Started, true, 0.25},
            {"progress", "started"}},
        {"NaN progress differs from itself", {T::Analyzing, 1, T::Started, true, nan},
            {T::Analyzing, 1, T::Started, true, nan}, {"progress"}},
        {"priority reports nothing", {T::Analyzing, 1, T::Waiting, true, 0.0}, {T::Analyzing, 2, T::Waiting, true, 0.0},
            {}},
        {"type, executor, progress in order", {T::Computing, 1, T::Waiting, false, 0.0},
            {T::Blocking, 1, T::Waiting, true, 0.5}, {"type", "executor", "progress"}},
    };
    for (ChangeCase const& row : cases) {
        HookLog view;
        Task::Object task;
        assign(task, row.before);
        view.doAdd(&task, true);
        view.hooks.clear();
        Task::Object edited;
        assign(edited, row.after);
        view.doChange(&task, &edited);
        EXPECT_EQ(view.hooks, row.hooks) << row.name;
        view.forget(&task);
    }
}

TEST(TaskView, AdditionAndRemovalCompareWithADefaultRecord)
{
    HookLog view;
    Task::Object task;
    task.type = Task::Object::Invalid;
    task.state = Task::Object::Started;
    view.doAdd(&task, true);
    EXPECT_EQ(view.hooks, std::vector<std::string> {"started"});

    view.hooks.clear();
    task.type = Task::Object::Computing;
    task.executor = kExecutor;
    view.doRemove(&task);
    // The state goes back to the default, which no hook reports.
    EXPECT_EQ(view.hooks, (std::vector<std::string> {"type", "executor"}));
}
