#include <UI/ParentProvider/ParentProvider.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>

using Vorlix::Tarnwell::UI::ParentProvider;

namespace {

struct Script {
    const char* name;
    // Steps separated by blanks: "+A" push, "-A" remove, "-0" remove null, "xA" destroy A,
    // "=A" / "=0" the parent expected at that point.
    const char* steps;
};

void PrintTo(const Script& script, std::ostream* out)
{
    *out << script.steps;
}

class ParentProviderTest : public ::testing::TestWithParam<Script>
{
};

TEST_P(ParentProviderTest, ParentFollowsTheSteps)
{
    std::array<std::unique_ptr<QWidget>, 3> widgets;
    for (auto& widget : widgets)
        widget = std::make_unique<QWidget>();
    auto widgetOf = [&widgets](char name) -> QWidget* {
        return name == '0' ? nullptr : widgets.at(static_cast<size_t>(name - 'A')).get();
    };

    ParentProvider provider;
    EXPECT_EQ(provider.GetParent(), nullptr);
    const std::string steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); i += 3) {
        const char op = steps.at(i);
        const char name = steps.at(i + 1);
        SCOPED_TRACE(steps.substr(0, i + 2));
        switch (op) {
        case '+':
            provider.PushParent(widgetOf(name));
            break;
        case '-':
            provider.RemoveParent(widgetOf(name));
            break;
        case 'x':
            widgets.at(static_cast<size_t>(name - 'A')).reset();
            break;
        case '=':
            EXPECT_EQ(provider.GetParent(), widgetOf(name));
            break;
        default:
            FAIL() << "bad step";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, ParentProviderTest,
    ::testing::Values(Script {"PushAndRemove", "+A =A +B =B -B =A -A =0 -A =0"},
        Script {"PushingAgainMovesToTheTop", "+A +B +A =A -A =B -B =0"},
        Script {"RemovingBelowTheTopKeepsTheTop", "+A +B +C -B =C -C =A"},
        Script {"DestroyedTopGivesNullUntilTheNextRemoval", "+A +B xB =0 -C =A"},
        Script {"DestroyedTopIsCleanedByAPush", "+A +B xB =0 +C =C -C =A"},
        Script {"DeadEntriesBelowAreSkippedByTheCleanup", "+A +B +C xB xC =0 -0 =A"},
        Script {"EverythingDestroyedGivesNull", "+A +B xA xB -C =0 +C =C -C =0"},
        Script {"RemovingFromAnEmptyStack", "-A =0 -0 =0"}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

} // namespace
