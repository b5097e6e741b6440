#include "Report/Reporter.h"

#include "Types/String.h"

#include <PubSub/Subscriber.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shown
{
    std::string kind;
    QString title;
    QString text;
    bool operator==(Shown const& other) const
    {
        return kind == other.kind && title == other.title && text == other.text;
    }
};

// Stands in for the shell's presenter: owns every progress record, keeps its own copies of the
// texts, and records the alerts it would show.
class Presenter : public Report::Details::ProgressViewBase,
                  public PubSub::Subscriber<Report::Info, Report::Warning, Report::Error>
{
public:
    Presenter()
        : PubSub::Agent("ReportPresenter")
    {
        ownerAdder().subscribeAll(objectTypeName());
        PubSub::Subscriber<Report::Info, Report::Warning, Report::Error>::subscribe(Report::Reporter::globalReport());
    }

    void notify(Report::Info const& message) override { show("info", message.title, message.text); }
    void notify(Report::Warning const& message) override { show("warning", message.title, message.text); }
    void notify(Report::Error const& message) override { show("error", message.title, message.text); }

    // The user presses the cancel button.
    void cancel(Report::Progress const* progress)
    {
        Report::Progress edited(*progress);
        edited.isCanceled = true;
        doChange(progress, &edited);
    }

    std::vector<Shown> shown;
    std::vector<QString> labels;

protected:
    void addRequested(Report::Progress* progress) override
    {
        labels.push_back(progress->label ? QString(*progress->label) : QString());
        Report::Details::ProgressViewBase::addRequested(progress);
    }

private:
    void show(char const* kind, Types::String const* title, Types::String const* text)
    {
        shown.push_back({kind, title ? QString(*title) : QString(), text ? QString(*text) : QString()});
    }
};

class CountingReporter : public Report::Reporter
{
public:
    CountingReporter()
        : PubSub::Agent("CountingReporter")
    { }

    void show(Report::Progress* progress) { doAdd(progress, false); }
    void advance(Report::Progress const* progress, int passed)
    {
        Report::Progress edited(*progress);
        edited.passed = passed;
        doChange(progress, &edited);
    }
    void close(Report::Progress const* progress) { doRemove(progress); }

    using Report::Reporter::publish;

    int cancels = 0;

protected:
    void canceled(Report::Progress const*) override { ++cancels; }
};

} // namespace

TEST(Reporter, HearsTheUsersCancelOnceOnly)
{
    Presenter presenter;
    CountingReporter reporter;
    Report::Progress progress;
    progress.total = 10;
    {
        // The label needs to live only during the add.
        Types::String label(QStringLiteral("Stabilizing"));
        progress.label = &label;
        reporter.show(&progress);
        progress.label = nullptr;
    }
    ASSERT_TRUE(presenter.progressIsOwned(&progress));
    EXPECT_EQ(presenter.labels, std::vector<QString> {QStringLiteral("Stabilizing")});

    reporter.advance(&progress, 3);
    EXPECT_EQ(progress.passed, 3);
    EXPECT_EQ(reporter.cancels, 0);

    presenter.cancel(&progress);
    EXPECT_EQ(reporter.cancels, 1);
    // Later changes of a cancelled record, from either side, say nothing new.
    presenter.cancel(&progress);
    reporter.advance(&progress, 4);
    EXPECT_EQ(reporter.cancels, 1);
    EXPECT_TRUE(progress.isCanceled);

    reporter.close(&progress);
    EXPECT_FALSE(presenter.progressIsObserved(&progress));
    EXPECT_FALSE(reporter.progressIsObserved(&progress));
}

TEST(Reporter, AlertsCarryTextsThatLiveOnlyDuringThePublish)
{
    Presenter presenter;
    CountingReporter reporter;
    {
        Types::String title(QStringLiteral("Export"));
        Types::String text(QStringLiteral("Done"));
        reporter.inform(&title, &text);
    }
    {
        Types::String title(QStringLiteral("Stabilization failed"));
        Types::String text(QStringLiteral("Out of memory"));
        reporter.fault(&title, &text);
        reporter.publish(Report::Warning(Report::Reporter::globalReport(), &title, &text));
    }
    std::vector<Shown> const expected {
        {"info", QStringLiteral("Export"), QStringLiteral("Done")},
        {"error", QStringLiteral("Stabilization failed"), QStringLiteral("Out of memory")},
        {"warning", QStringLiteral("Stabilization failed"), QStringLiteral("Out of memory")},
    };
    EXPECT_EQ(presenter.shown, expected);
    EXPECT_STREQ(Report::Info(Report::Reporter::globalReport(), nullptr, nullptr).objectType(), "N6Report6ObjectE");
}
