// The slideshow wizard's transition page over the real slideshow controller: what it shows of the model, what its
// buttons, texts and time edit ask of it, and the values the controller sends back.

#include "SlideshowTestSupport.h"

#include "gui/SlideshowMaster/StepTransition.h"

#include "VLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QTime const kZero(0, 0);

QTime ms(int value)
{
    return kZero.addMSecs(value);
}

char const* const kButtons[] = {"noTransitionButton", "crossfadesTransitionsButton", "randomTransitionsButton",
    "simpleTransitionsButton", "geometricTransitionsButton", "artisticTransitionsButton"};
char const* const kCaptions[] = {"noTransitionLabel", "crossfadesTransitionsLabel", "randomTransitionsLabel",
    "simpleTransitionsLabel", "geometricTransitionsLabel", "artisticTransitionsLabel"};

class StepTransitionTest : public ::testing::Test
{
protected:
    StepTransitionTest()
        : show(wizard.create())
        , step(std::make_unique<StepTransition>(show, nullptr))
    {
        step->resize(600, 500);
    }
    ~StepTransitionTest() override
    {
        step.reset();
        wizard.remove(show);
    }

    template <class T> T* child(char const* name) const
    {
        T* found = step->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTimeEdit* duration() const { return child<QTimeEdit>("transitionDuration"); }
    bool durationRowEnabled() const
    {
        bool const edit = duration()->isEnabled();
        EXPECT_EQ(child<QLabel>("transitionDurationLabel")->isEnabled(), edit);
        return edit;
    }
    // The index of the one checked style, -1 for none, -2 for more than one.
    int checkedStyle() const
    {
        int checked = -1;
        for (int i = 0; i < 6; ++i) {
            if (child<QAbstractButton>(kButtons[i])->isChecked())
                checked = checked == -1 ? i : -2;
        }
        return checked;
    }
    // Which captions carry "isSelected".
    std::vector<bool> selectedCaptions() const
    {
        std::vector<bool> selected;
        for (char const* name : kCaptions)
            selected.push_back(child<QLabel>(name)->property("isSelected").toBool());
        return selected;
    }
    static std::vector<bool> only(int index)
    {
        std::vector<bool> flags(6, false);
        if (index >= 0)
            flags[std::size_t(index)] = true;
        return flags;
    }

    Slideshow::Controller controller;
    SlideshowTest::Wizard wizard;
    Slideshow::Object const* show;
    std::unique_ptr<StepTransition> step;
};

TEST_F(StepTransitionTest, FirstShowingChoosesCrossfadesOnlyOnce)
{
    // Built over a fresh slideshow: no transition, the two seconds of the model, the row disabled.
    EXPECT_EQ(checkedStyle(), 0);
    EXPECT_EQ(selectedCaptions(), only(0));
    EXPECT_EQ(duration()->time(), ms(2000));
    EXPECT_FALSE(durationRowEnabled());
    EXPECT_EQ(duration()->displayFormat(), "HH:mm:ss.zzz");

    step->show();
    EXPECT_EQ(show->transitionPack, Transition::Crossfades);
    EXPECT_EQ(checkedStyle(), 1);
    EXPECT_EQ(selectedCaptions(), only(1));
    EXPECT_EQ(duration()->text(), "00:00:02.000");
    EXPECT_TRUE(durationRowEnabled());

    // Leaving and coming back keeps the user's choice.
    QTest::mouseClick(child<QAbstractButton>("artisticTransitionsButton"), Qt::LeftButton);
    step->hide();
    step->show();
    EXPECT_EQ(show->transitionPack, Transition::ArtisticTransitions);
    EXPECT_EQ(checkedStyle(), 5);
}

TEST_F(StepTransitionTest, ButtonsAndTheirTextsChooseTheirStyle)
{
    step->show();
    struct Case
    {
        char const* widget;
        int style;
    };
    Case const cases[] = {
        {"randomTransitionsButton", 2},
        {"simpleDescription", 3},
        {"noTransitionLabel", 0},
        {"geometricTransitionsLabel", 4},
        {"crossfadesDescription", 1},
        {"artisticDescription", 5},
        {"noTransitionButton", 0},
        {"simpleTransitionsButton", 3},
    };
    for (Case const& c : cases) {
        QTest::mouseClick(child<QWidget>(c.widget), Qt::LeftButton);
        EXPECT_EQ(int(show->transitionPack), c.style) << c.widget;
        EXPECT_EQ(checkedStyle(), c.style) << c.widget;
        EXPECT_EQ(selectedCaptions(), only(c.style)) << c.widget;
        EXPECT_EQ(durationRowEnabled(), c.style != 0) << c.widget;
    }
}

TEST_F(StepTransitionTest, NoTransitionKeepsTheDurationForTheNextStyle)
{
    step->show();
    duration()->setTime(ms(1500));
    ASSERT_EQ(show->transitionMaxDuration, 1500);
    QTest::mouseClick(child<QAbstractButton>("noTransitionButton"), Qt::LeftButton);
    EXPECT_FALSE(durationRowEnabled());
    EXPECT_EQ(show->transitionMaxDuration, 1500);
    QTest::mouseClick(child<QAbstractButton>("geometricTransitionsButton"), Qt::LeftButton);
    EXPECT_TRUE(durationRowEnabled());
    EXPECT_EQ(duration()->time(), ms(1500));
}

TEST_F(StepTransitionTest, TheControllersClampComesBackIntoTheEditWithoutAnEcho)
{
    step->show();
    ASSERT_EQ(show->slideDefaultDuration, 4000);
    struct Case
    {
        int typed;
        int shown;
    };
    for (Case const c : {Case {5000, 3990}, Case {0, 10}, Case {1234, 1234}, Case {3990, 3990}}) {
        std::size_t const changes = wizard.changes.size();
        duration()->setTime(ms(c.typed));
        EXPECT_EQ(show->transitionMaxDuration, c.shown) << c.typed;
        EXPECT_EQ(duration()->time(), ms(c.shown)) << c.typed;
        // The value written back is not sent again.
        EXPECT_EQ(wizard.changes.size(), changes + 1) << c.typed;
    }
}

TEST_F(StepTransitionTest, ChangesFromElsewhereAreShown)
{
    step->show();
    wizard.change(show, [](Slideshow::Object& s) {
        s.transitionPack = Transition::GeometricTransitions;
        s.transitionMaxDuration = 700;
    });
    EXPECT_EQ(checkedStyle(), 4);
    EXPECT_EQ(selectedCaptions(), only(4));
    EXPECT_EQ(duration()->time(), ms(700));

    // A style this page never writes checks no button and disables nothing.
    wizard.change(show, [](Slideshow::Object& s) { s.transitionPack = Transition::TransitionsPack(9); });
    EXPECT_EQ(checkedStyle(), -1);
    EXPECT_EQ(selectedCaptions(), only(-1));
    EXPECT_TRUE(durationRowEnabled());
    EXPECT_EQ(int(show->transitionPack), 9);

    wizard.change(show, [](Slideshow::Object& s) { s.transitionPack = Transition::NoTransitions; });
    EXPECT_EQ(checkedStyle(), 0);
    EXPECT_FALSE(durationRowEnabled());
}

} // namespace
