// The transition inspector over the real timeline and state controllers: what it shows of a clip's transition, the
// live edits it sends while it is open, and what OK, Cancel and undo leave on the timeline afterwards. The modal
// dialog is driven from inside its own loop.

#include "TimelineControllerTestSupport.h"

#include "gui/TransitionSettingsDialog.h"

#include "PubSub/Subscriber.h"
#include "Serialize/Cloner.h"
#include "State/Controller.h"
#include "Statistics/Notifications.h"
#include "Statistics/Object.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Types/String.h"
#include "VLabel.h"
#include "VUndoStack.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

using namespace TimelineTest;

QTime const kZero(0, 0);

bool waitFor(std::function<bool()> const& condition, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

// What the dialog reports to the usage statistics.
class StatisticsRecorder
    : public PubSub::Subscriber<Statistics::WidgetInteractionNotification, Statistics::TransitionInspectorDone>
{
public:
    struct Done
    {
        long long duration;
        bool applyToAll;
        int strategy;
    };

    StatisticsRecorder()
        : PubSub::Agent("TransitionSettingsDialogTest::StatisticsRecorder")
    {
        subscribeAll(typeid(Statistics::Object).name());
    }
    ~StatisticsRecorder() override { unsubscribeAll(typeid(Statistics::Object).name()); }

    void notify(Statistics::WidgetInteractionNotification const& n) override { clicks.push_back(n.name); }
    void notify(Statistics::TransitionInspectorDone const& n) override
    {
        done.push_back({n.duration, n.applyToAll, int(n.strategy)});
    }

    std::vector<std::string> clicks;
    std::vector<Done> done;
};

// Three ten-second clips on the main track; the second has a 3 s "Dissolve" set to Freeze, the third a 1 s "Wipe" set
// to Stretch.
class TransitionInspector : public ControllerFixture
{
protected:
    static void SetUpTestSuite()
    {
        Translator::registerTranslation("kw_dissolve", Types::String(QStringLiteral("Dissolve")));
        Translator::registerTranslation("kw_wipe", Types::String(QStringLiteral("Wipe")));
    }

    TransitionInspector()
    {
        state->timelineObserve(timeline);
        first = lay(0, {}, Transition::Smart);
        second = lay(10000, "kw_dissolve", Transition::Freeze);
        third = lay(20000, "kw_wipe", Transition::Stretch);
        client.propose(timeline, [this](Object& t) {
            t.clips.at(second).transitionHalf = 1500;
            t.clips.at(third).transitionHalf = 500;
        });
        dialog->setTimeline(timeline);
        settle();
    }
    ~TransitionInspector() override
    {
        dialog.reset();
        state.reset();
    }

    Clip* lay(long long start, std::string const& tag, Transition::OverlapStrategy strategy)
    {
        Clip* clip = makeClip(Clip::VideoClip);
        if (!tag.empty()) {
            auto* transition = new Transition::Object;
            transition->tag = tag;
            transition->strategy = strategy;
            clip->transition = transition;
        }
        put({{clip, timing(MainVideo, start, 10000)}});
        return clip;
    }

    // Gives the clip's transition another strategy, as a new record of the timeline's.
    void setStrategy(Clip const* clip, Transition::OverlapStrategy strategy)
    {
        Serialize::Cloner cloner;
        Transition::Object* copy = cloner.clone(clip->transition);
        copy->strategy = strategy;
        auto edit = client.Timeline::Details::ClipViewBase::change(clip);
        edit->transition = copy;
    }

    long long half(Clip const* clip) const { return at(clip).transitionHalf; }
    int strategyOf(Clip const* clip) const { return clip->transition ? int(clip->transition->strategy) : -1; }

    // The timeline as the user sees it, clip by clip in time order; addresses left out, as undo may make new records.
    std::string dump() const
    {
        std::vector<std::tuple<int, long long, std::string>> rows;
        for (auto const& [clip, t] : timeline->clips) {
            std::ostringstream row;
            row << "track " << int(t.track) << " at " << t.timestamp << " for " << t.duration << " half "
                << t.transitionHalf << " transition "
                << (clip->transition ? clip->transition->tag + "/" + std::to_string(clip->transition->strategy)
                                     : std::string("-"));
            rows.emplace_back(int(t.track), t.timestamp, row.str());
        }
        std::sort(rows.begin(), rows.end());
        std::string text;
        for (auto const& row : rows)
            text += std::get<2>(row) + "\n";
        return text;
    }

    template <class T> T* child(char const* name) const
    {
        T* found = dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTimeEdit* durationEdit() const { return child<QTimeEdit>("transitionDurationEdit"); }
    QPushButton* button(QDialogButtonBox::StandardButton which) const
    {
        return child<QDialogButtonBox>("buttonBox")->button(which);
    }
    long long shownMs() const { return kZero.msecsTo(durationEdit()->time()); }

    // Types a duration from the seconds on, as the user does after clicking the seconds.
    void type(QString const& text)
    {
        QTimeEdit* edit = durationEdit();
        edit->setFocus();
        edit->setSelectedSection(QDateTimeEdit::SecondSection);
        QTest::keyClicks(edit, text);
    }

    // Runs one inspection of `clip`; `script` plays inside its modal loop once the dialog shows, and an inspection
    // the script leaves open is cancelled. Returns the dialog's result.
    int inspect(Clip const* clip, std::function<void()> const& script)
    {
        bool ran = false;
        QTimer::singleShot(0, dialog.get(), [&] {
            EXPECT_TRUE(waitFor([&] { return dialog->isVisible(); }));
            script();
            ran = true;
            if (dialog->isVisible())
                dialog->reject();
        });
        dialog->showTransitionInspector(clip);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(dialog->inspectedClips().empty());
        return dialog->result();
    }

    std::unique_ptr<State::Controller> state = std::make_unique<State::Controller>(false);
    std::unique_ptr<TransitionSettingsDialog> dialog = std::make_unique<TransitionSettingsDialog>(nullptr);
    StatisticsRecorder statistics;
    Clip* first = nullptr;
    Clip* second = nullptr;
    Clip* third = nullptr;
};

TEST_F(TransitionInspector, ShowsTheInspectedTransitionAndReportsEachInspection)
{
    ASSERT_EQ(half(second), 1500);
    ASSERT_EQ(half(third), 500);
    struct Row
    {
        char const* name;
        Clip const* clip;
        bool block;
        QString duration;
        QString label;
        char const* checked;
    };
    Row const rows[] = {
        {"a 3 s transition", second, true, "03.000", "Dissolve", "strategyFreeze"},
        {"a 1 s transition", third, true, "01.000", "Wipe", "strategyStretch"},
        // Only the buttons remain, and the dialog waits for them whatever the timeline does meanwhile.
        {"a clip without a transition", first, false, {}, {}, nullptr},
    };
    int inspections = 0;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::string const before = dump();
        int const result = inspect(row.clip, [&] {
            EXPECT_EQ(dialog->inspectedClips(), std::set<Clip const*> {row.clip});
            EXPECT_EQ(dialog->windowTitle(), "Transition Properties");
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
            EXPECT_EQ(child<QFrame>("transitionFrame")->isVisible(), row.block);
            if (row.block) {
                EXPECT_EQ(durationEdit()->text(), row.duration);
                EXPECT_EQ(durationEdit()->property("styleHint").toString(), "normal");
                EXPECT_EQ(durationEdit()->currentSection(), QDateTimeEdit::SecondSection);
                EXPECT_EQ(child<QLabel>("transitionNameLabel")->text(), row.label);
                EXPECT_TRUE(child<QRadioButton>(row.checked)->isChecked());
                EXPECT_FALSE(child<QCheckBox>("applyToAllTransitions")->isChecked());
                EXPECT_EQ(child<QToolButton>("removeTransitionButton")->toolTip(), "Remove transition");
                EXPECT_EQ(durationEdit()->toolTip(), "ss.ms");
                EXPECT_EQ(child<QFrame>("horizontalFrame")->toolTip(),
                    "The above duration will be applied to all transitions that are currently in your project.");
                QTest::mouseClick(child<QToolButton>("strategyHelp"), Qt::LeftButton);
                EXPECT_EQ(QToolTip::text(),
                    "Smart - use trimmed media when available, and freeze as fallback.\n"
                    "Freeze - last frame of clip is shown during the transition.\n"
                    "Stretch - stretch content to fill the transition.");
                QToolTip::hideText();
            } else {
                client.propose(timeline, [this](Object& t) { t.clips.at(third).transitionHalf = 600; });
                spin(100);
                EXPECT_TRUE(dialog->isVisible());
            }
            QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        ++inspections;
        ASSERT_EQ(statistics.clicks.size(), std::size_t(inspections));
        EXPECT_EQ(statistics.clicks.back(), "TRANSITION_SETTINGS_CLICKED");
        ASSERT_EQ(statistics.done.size(), std::size_t(inspections));
        EXPECT_FALSE(statistics.done.back().applyToAll);
        if (row.block) {
            // Looking changes nothing.
            EXPECT_EQ(dump(), before);
            EXPECT_EQ(statistics.done.back().duration, 2 * half(row.clip));
            EXPECT_EQ(statistics.done.back().strategy, strategyOf(row.clip));
        }
    }

    QPushButton* restore = button(QDialogButtonBox::RestoreDefaults);
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->property("SubStyle").toString(), "RestoreDefaults");
    EXPECT_EQ(restore->property("styleHint").toString(), "left");
}

TEST_F(TransitionInspector, ATypedDurationReachesTheModelAfterTheDelayAsHalves)
{
    struct Row
    {
        QString typed;
        // Typed after a pause in which the first part reached the model.
        QString typedLater;
        long long ms;
        long long half;
        long long shown;
    };
    // Halves are rounded toward zero; the edit then shows the transition the model holds.
    Row const rows[] = {
        {"01.500", {}, 1500, 750, 1500},
        {"00.015", {}, 15, 7, 14},
        {"01.5", "00", 1500, 750, 1500},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE((row.typed + row.typedLater).toStdString());
        inspect(second, [&] {
            type(row.typed);
            if (!row.typedLater.isEmpty()) {
                spin(400);
                QTest::keyClicks(durationEdit(), row.typedLater);
            }
            long long const was = half(second);
            QElapsedTimer typed;
            typed.start();
            EXPECT_EQ(shownMs(), row.ms);
            EXPECT_EQ(half(second), was) << "applied before the delay";
            ASSERT_TRUE(waitFor([&] { return half(second) == row.half; }));
            EXPECT_GE(typed.elapsed(), 150);
            // The other transition is left alone.
            EXPECT_EQ(half(third), 500);
            ASSERT_TRUE(waitFor([&] { return shownMs() == row.shown; }));
            QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(half(second), row.half);
        ASSERT_FALSE(statistics.done.empty());
        EXPECT_EQ(statistics.done.back().duration, row.shown);
        EXPECT_EQ(statistics.done.back().strategy, int(Transition::Freeze));
    }
    EXPECT_EQ(statistics.done.size(), std::size(rows));
}

TEST_F(TransitionInspector, OkRightAfterTypingAppliesAndTheInspectionIsOneUndoStep)
{
    std::string const before = dump();
    inspect(second, [&] {
        type("02.000");
        QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(half(second), 1000);
    std::string const after = dump();
    ASSERT_EQ(statistics.done.size(), 1u);
    EXPECT_EQ(statistics.done[0].duration, 2000);
    EXPECT_FALSE(statistics.done[0].applyToAll);
    EXPECT_EQ(statistics.done[0].strategy, int(Transition::Freeze));
    // The applies still waiting for the scheduler find nothing more to do.
    spin(300);
    EXPECT_EQ(dump(), after);

    state->undo(timeline);
    EXPECT_EQ(dump(), before);
    state->redo(timeline);
    EXPECT_EQ(dump(), after);
}

TEST_F(TransitionInspector, ClosingWithoutOkRollsBackEveryLiveChange)
{
    struct Row
    {
        char const* name;
        std::function<void(TransitionSettingsDialog&)> close;
    };
    Row const rows[] = {
        {"Cancel",
            [this](TransitionSettingsDialog&) { QTest::mouseClick(button(QDialogButtonBox::Cancel), Qt::LeftButton); }},
        {"Escape", [](TransitionSettingsDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"window close", [](TransitionSettingsDialog& d) { d.close(); }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::string const before = dump();
        std::size_t const reports = statistics.done.size();
        int const result = inspect(second, [&] {
            type("02.000");
            ASSERT_TRUE(waitFor([&] { return half(second) == 1000; }));
            // The label ticks the box, which applies the shown duration to every transition.
            QTest::mouseClick(child<VLabel>("applyToAllLabel"), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return child<QCheckBox>("applyToAllTransitions")->isChecked(); }));
            ASSERT_TRUE(waitFor([&] { return half(third) == 1000; }));
            // A new strategy comes as a copy of the transition.
            Transition::Object const* const old = second->transition;
            QTest::mouseClick(child<QRadioButton>("strategyStretch"), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return strategyOf(second) == Transition::Stretch; }));
            EXPECT_NE(second->transition, old);
            EXPECT_EQ(second->transition->tag, "kw_dissolve");
            row.close(*dialog);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(statistics.done.size(), reports) << "a cancelled inspection is not reported as done";
    }
}

TEST_F(TransitionInspector, AModelChangeArrivingWhileAChoiceWaitsDoesNotUndoTheChoice)
{
    inspect(second, [&] {
        type("02.500");
        QTest::mouseClick(child<QRadioButton>("strategyStretch"), Qt::LeftButton);
        // Another transition changes before the choices are applied: the dialog shows the model again meanwhile.
        client.propose(timeline, [this](Object& t) { t.clips.at(third).transitionHalf = 700; });
        EXPECT_TRUE(waitFor([&] { return strategyOf(second) == Transition::Stretch && half(second) == 1250; }));
        EXPECT_EQ(shownMs(), 2500);
        EXPECT_TRUE(child<QRadioButton>("strategyStretch")->isChecked());
        QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(strategyOf(second), Transition::Stretch);
    EXPECT_EQ(half(second), 1250);
}

TEST_F(TransitionInspector, AChangeStillWaitingWhenTheInspectionEndsIsDropped)
{
    std::string const before = dump();
    int const steps = state->undoStack(timeline)->count();
    inspect(second, [&] {
        child<QCheckBox>("applyToAllTransitions")->click();
        type("04.000");
        QTest::mouseClick(button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    spin(400);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(state->undoStack(timeline)->count(), steps);
}

TEST_F(TransitionInspector, RemoveTakesTheTransitionAndEndsTheInspectionAsConfirmed)
{
    std::string const before = dump();
    int const result = inspect(second, [&] {
        // The removal wins over a duration typed in the same batch.
        type("05.000");
        QTest::mouseClick(child<QToolButton>("removeTransitionButton"), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(second->transition, nullptr);
    EXPECT_EQ(half(second), 0);
    EXPECT_EQ(half(third), 500);
    EXPECT_EQ(strategyOf(third), int(Transition::Stretch));
    EXPECT_EQ(statistics.done.size(), 1u);

    state->undo(timeline);
    EXPECT_EQ(dump(), before);
}

TEST_F(TransitionInspector, RestoreDefaultsGivesTwoSecondsAndSmart)
{
    struct Row
    {
        char const* name;
        bool applyToAll;
        long long thirdHalf;
    };
    Row const rows[] = {
        {"to every transition", true, 1000},
        {"to the inspected one", false, 1500},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Both transitions 3 s, as the last inspection left them.
        client.propose(timeline, [this](Object& t) {
            t.clips.at(second).transitionHalf = 1500;
            t.clips.at(third).transitionHalf = 1500;
        });
        inspect(second, [&] {
            if (row.applyToAll) {
                child<QCheckBox>("applyToAllTransitions")->click();
                ASSERT_TRUE(child<QCheckBox>("applyToAllTransitions")->isChecked());
            }
            QTest::mouseClick(button(QDialogButtonBox::RestoreDefaults), Qt::LeftButton);
            EXPECT_EQ(half(second), 1000);
            EXPECT_EQ(half(third), row.thirdHalf);
            EXPECT_EQ(strategyOf(second), int(Transition::Smart));
            // Only the inspected clip's strategy goes back.
            EXPECT_EQ(strategyOf(third), int(Transition::Stretch));
            EXPECT_FALSE(child<QCheckBox>("applyToAllTransitions")->isChecked());
            EXPECT_TRUE(child<QRadioButton>("strategySmart")->isChecked());
            // The block comes back from the model.
            ASSERT_TRUE(waitFor([&] { return child<QFrame>("transitionFrame")->isVisible(); }));
            EXPECT_EQ(durationEdit()->text(), "02.000");
            QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(half(second), 1000);
        EXPECT_EQ(half(third), row.thirdHalf);
        EXPECT_EQ(strategyOf(second), int(Transition::Smart));
        ASSERT_FALSE(statistics.done.empty());
        EXPECT_EQ(statistics.done.back().duration, 2000);
        EXPECT_FALSE(statistics.done.back().applyToAll);
        EXPECT_EQ(statistics.done.back().strategy, int(Transition::Smart));
        setStrategy(second, Transition::Freeze);
    }
}

} // namespace
