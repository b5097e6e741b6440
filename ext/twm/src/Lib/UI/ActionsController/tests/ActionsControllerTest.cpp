#include <UI/ActionsController/ActionsController.h>

#include <libApplication/CustomizationManager.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using Vorlix::TW::UI::Action::ActionContext;
using Vorlix::TW::UI::ActionsController::ActionsController;

namespace {

class CountingCustomization : public Vorlix::App::CustomizationManager
{
public:
    CountingCustomization()
        : CustomizationManager(std::map<std::string, std::string> {})
    {
    }
    void UpdateControls(QObject* object) override
    {
        ++updates;
        lastObject = object;
    }
    int updates = 0;
    QObject* lastObject = nullptr;
};

class ActionsControllerTest : public ::testing::Test
{
protected:
    std::shared_ptr<CountingCustomization> customization = std::make_shared<CountingCustomization>();
};

TEST_F(ActionsControllerTest, ARepeatedIdKeepsTheFirstDescriptor)
{
    ActionsController controller({{"ActionQuit", [] { return QStringLiteral("Quit"); }, QKeySequence("Ctrl+Q")},
                                     {"ActionQuit", [] { return QStringLiteral("Leave"); }, QKeySequence("Ctrl+L")},
                                     {"ActionAbout", [] { return QStringLiteral("About"); }}},
        customization);

    EXPECT_EQ(controller.findChildren<QAction*>().size(), 2);
    QAction* quit = controller.GetActionById("ActionQuit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), QStringLiteral("Quit"));
    EXPECT_EQ(quit->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(quit->objectName(), QStringLiteral("ActionQuit"));
    EXPECT_EQ(quit->menuRole(), QAction::NoRole);
    EXPECT_EQ(quit->parent(), &controller);
    EXPECT_TRUE(controller.GetActionById("ActionAbout")->shortcut().isEmpty());
    EXPECT_EQ(controller.GetActionById("actionquit"), nullptr);
    // The edition adjusts the actions once they all exist.
    EXPECT_EQ(customization->updates, 1);
    EXPECT_EQ(customization->lastObject, &controller);

    // A later descriptor for a known id changes nothing either.
    controller.CreateAction({"ActionQuit", [] { return QStringLiteral("Other"); }});
    EXPECT_EQ(quit->text(), QStringLiteral("Quit"));
    QSignalSpy triggered(&controller, &ActionsController::ActionTriggered);
    quit->trigger();
    EXPECT_EQ(triggered.size(), 1);
}

TEST_F(ActionsControllerTest, ATriggerCarriesExactlyItsId)
{
    const QStringList ids {"ActionStartRecord", "ActionTakeScreenShot", "ActionHideItself"};
    ActionsController controller(customization);
    for (const QString& id : ids)
        controller.CreateAction({id, [id] { return id + QStringLiteral(" text"); }});
    QSignalSpy triggered(&controller, &ActionsController::ActionTriggered);

    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        triggered.clear();
        controller.GetActionById(id)->trigger();
        ASSERT_EQ(triggered.size(), 1);
        EXPECT_EQ(triggered.at(0).at(0).toString(), id);
    }
}

TEST_F(ActionsControllerTest, EnablingCoversActionsAndMenusOfTheIds)
{
    ActionsController controller(
        {{"ActionA", [] { return QStringLiteral("A"); }}, {"ActionB", [] { return QStringLiteral("B"); }}},
        customization);
    QMenu menuOfA;
    QMenu otherMenuOfA;
    QMenu menuOfM;
    auto* goneMenu = new QMenu;
    controller.AddMenu("ActionA", &menuOfA);
    controller.AddMenu("ActionA", &menuOfA);
    controller.AddMenu("ActionA", &otherMenuOfA);
    controller.AddMenu("MenuM", &menuOfM);
    controller.AddMenu("ActionA", goneMenu);
    delete goneMenu;

    struct Case {
        QStringList ids;
        bool enabled;
        bool a, menusOfA, b, m;
    };
    const Case cases[] = {
        {{"ActionA"}, false, false, false, true, true},
        {{"actiona", "Nothing"}, true, false, false, true, true},
        {{"ActionA", "MenuM"}, true, true, true, true, true},
        {{"MenuM", "ActionB"}, false, true, true, false, false},
        {{}, true, true, true, false, false},
        {{"ActionB", "MenuM", "ActionA"}, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids.join(',').toStdString() + (c.enabled ? " on" : " off"));
        controller.EnableActions(c.ids, c.enabled);
        EXPECT_EQ(controller.GetActionById("ActionA")->isEnabled(), c.a);
        EXPECT_EQ(menuOfA.isEnabled(), c.menusOfA);
        EXPECT_EQ(otherMenuOfA.isEnabled(), c.menusOfA);
        EXPECT_EQ(controller.GetActionById("ActionB")->isEnabled(), c.b);
        EXPECT_EQ(menuOfM.isEnabled(), c.m);
    }
}

TEST_F(ActionsControllerTest, TextUpdatesNeedAnActionAndLanguageChangesReadEveryText)
{
    QString language = QStringLiteral("en");
    int reads = 0;
    ActionsController controller({{"ActionQuit",
                                     [&] {
                                         ++reads;
                                         return QStringLiteral("Quit ") + language;
                                     }},
                                     {"ActionAbout", [&] { return QStringLiteral("About ") + language; }}},
        customization);
    EXPECT_EQ(reads, 1);

    int unusedCalls = 0;
    controller.UpdateActionText("ActionMissing", [&] {
        ++unusedCalls;
        return QStringLiteral("never");
    });
    EXPECT_EQ(unusedCalls, 0);
    EXPECT_EQ(controller.GetActionById("ActionMissing"), nullptr);

    controller.UpdateActionText("ActionAbout", [&] { return QStringLiteral("About us ") + language; });
    EXPECT_EQ(controller.GetActionById("ActionAbout")->text(), QStringLiteral("About us en"));
    // An empty function throws and leaves the working one in place.
    EXPECT_THROW(controller.UpdateActionText("ActionAbout", {}), std::bad_function_call);

    language = QStringLiteral("de");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&controller, &change);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(controller.GetActionById("ActionQuit")->text(), QStringLiteral("Quit de"));
    EXPECT_EQ(controller.GetActionById("ActionAbout")->text(), QStringLiteral("About us de"));
    EXPECT_EQ(customization->updates, 2);

    // Without actions there is nothing to translate and nothing for the edition to adjust.
    ActionsController empty(customization);
    QApplication::sendEvent(&empty, &change);
    EXPECT_EQ(customization->updates, 2);
}

TEST_F(ActionsControllerTest, BadInputIsRefused)
{
    try {
        ActionsController controller(nullptr);
        FAIL() << "a null customization manager was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("NotNull can not initialized by null"));
    }

    ActionsController controller(customization);
    EXPECT_THROW(controller.CreateAction({"ActionEmpty", {}}), std::bad_function_call);
    EXPECT_EQ(controller.GetActionById("ActionEmpty"), nullptr);
    EXPECT_TRUE(controller.findChildren<QAction*>().isEmpty());
}

} // namespace
