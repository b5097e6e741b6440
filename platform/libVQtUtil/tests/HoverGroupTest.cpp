#include "libVQtUtil/HoverGroup.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QColor const idle(0, 0, 0);
QColor const lit(0xff, 0, 0);

// Three labels under a page whose style sheet colours hovered ones; the first two form a group.
class HoverGroupTest : public ::testing::Test
{
protected:
    HoverGroupTest()
    {
        page.setStyleSheet(QStringLiteral("QLabel { color: #000000; } QLabel[hovered=\"true\"] { color: #ff0000; }"));
        auto* layout = new QVBoxLayout(&page);
        for (QLabel*& label : labels) {
            label = new QLabel(QStringLiteral("text"), &page);
            layout->addWidget(label);
        }
        group = new Vorlix::Util::HoverGroup(&page);
        group->addItem(labels[0]);
        group->addItem(labels[1]);
        page.ensurePolished();
        for (QLabel* label : labels)
            label->ensurePolished();
    }

    static void send(QWidget* widget, QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    }

    static QColor colourOf(QLabel const* label) { return label->palette().color(QPalette::WindowText); }

    QWidget page;
    QLabel* labels[3] = {};
    Vorlix::Util::HoverGroup* group = nullptr;
};

// The group is hovered while the mouse is over any member, whatever order enter and leave come in, and every
// member is restyled at once; a widget outside the group is left alone.
TEST_F(HoverGroupTest, MembersShowTheHoverOfAnyMemberTogether)
{
    struct Event
    {
        int label;
        QEvent::Type type;
    };
    struct Case
    {
        char const* what;
        std::vector<Event> events;
        bool hovered;
    } const cases[] = {
        {"enter one", {{0, QEvent::Enter}}, true},
        {"enter the other", {{1, QEvent::Enter}}, true},
        {"enter and leave", {{0, QEvent::Enter}, {0, QEvent::Leave}}, false},
        {"move across, leave first", {{0, QEvent::Enter}, {0, QEvent::Leave}, {1, QEvent::Enter}}, true},
        {"move across, enter first", {{0, QEvent::Enter}, {1, QEvent::Enter}, {0, QEvent::Leave}}, true},
        {"leave both", {{0, QEvent::Enter}, {1, QEvent::Enter}, {0, QEvent::Leave}, {1, QEvent::Leave}}, false},
        {"hidden while hovered", {{0, QEvent::Enter}, {0, QEvent::Hide}}, false},
        {"outside the group", {{2, QEvent::Enter}}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (QLabel* label : labels)
            send(label, QEvent::Leave);
        ASSERT_FALSE(group->isHovered());
        for (Event const& event : c.events)
            send(labels[event.label], event.type);
        EXPECT_EQ(group->isHovered(), c.hovered);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(labels[i]->property("hovered").toBool(), c.hovered) << i;
            EXPECT_EQ(colourOf(labels[i]), c.hovered ? lit : idle) << i;
        }
        EXPECT_EQ(colourOf(labels[2]), idle);
    }
}

// A member deleted under the mouse no longer holds the group hovered, and one added to a hovered group joins in.
TEST_F(HoverGroupTest, DeletedAndAddedMembersKeepTheGroupsStateRight)
{
    send(labels[0], QEvent::Enter);
    ASSERT_TRUE(group->isHovered());
    group->addItem(labels[2]);
    EXPECT_EQ(colourOf(labels[2]), lit);

    delete labels[0];
    labels[0] = nullptr;
    EXPECT_FALSE(group->isHovered());
    EXPECT_EQ(colourOf(labels[1]), idle);
    EXPECT_EQ(colourOf(labels[2]), idle);

    send(labels[2], QEvent::Enter);
    EXPECT_EQ(colourOf(labels[1]), lit);
}

} // namespace
