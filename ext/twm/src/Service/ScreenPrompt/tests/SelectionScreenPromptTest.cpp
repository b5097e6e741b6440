#include "Fixtures.h"

#include "Service/ScreenPrompt/SelectionScreenPrompt.h"
#include "Service/ScreenPrompt/SelectionScreenPromptWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace ScreenPromptTest;
using Vorlix::TW::Service::DesktopCanvas::Canvas;
using Vorlix::TW::Service::DesktopCanvas::User;
using Vorlix::TW::Service::DesktopCanvas::Detail::ScreenLayout;
using Vorlix::TW::Service::ScreenPrompt::CenteredTopLeft;
using Vorlix::TW::Service::ScreenPrompt::SelectionScreenPrompt;
using Vorlix::TW::Service::ScreenPrompt::SelectionScreenPromptWidget;

TEST(ScreenPromptCentring, CentresInsideThePrimaryElseTakesItsCorner)
{
    struct Row
    {
        const char* name;
        QRect screen;
        QSize box;
        QPoint topLeft;
    };
    const Row rows[] = {
        // Centre (719, 449) minus the rounded half sizes (201, 150).
        {"odd width", QRect(0, 0, 1440, 900), QSize(401, 300), QPoint(518, 299)},
        {"screen off the origin", QRect(1440, 100, 1920, 1080), QSize(400, 300), QPoint(1440 + 759, 100 + 389)},
        // The centre rounds toward zero: (-1440 - 1) / 2 = -720.
        {"screen left of the origin", QRect(-1440, 0, 1440, 900), QSize(401, 300), QPoint(-921, 299)},
        {"larger than the screen", QRect(0, 0, 1440, 900), QSize(1600, 300), QPoint(0, 0)},
        {"taller than the screen", QRect(100, 50, 1440, 900), QSize(200, 1000), QPoint(100, 50)},
        // Landing exactly on the left edge is not inside.
        {"flush with the left edge", QRect(100, 50, 1440, 900), QSize(1438, 300), QPoint(100, 50)},
        {"one pixel in", QRect(100, 50, 1440, 900), QSize(1436, 300), QPoint(101, 349)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CenteredTopLeft(row.screen, row.box), row.topLeft);
    }
}

TEST(SelectionScreenPrompt, BoxSitsInTheMiddleOfThePrimaryInCanvasCoordinates)
{
    struct Row
    {
        const char* name;
        ScreenLayout layout;
        QPoint local;
    };
    const QRect primary(0, 0, 1440, 900);
    const Row rows[] = {
        {"one screen", {{primary}, 0, false}, QPoint(518, 299)},
        // The canvas starts at the left screen: the box moves by its width.
        {"primary on the right", {{QRect(-1280, 0, 1280, 800), primary}, 1, false}, QPoint(1280 + 518, 299)},
        {"primary first", {{primary, QRect(1440, 0, 1280, 800)}, 0, false}, QPoint(518, 299)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutGuard layout(row.layout);
        auto canvas = std::make_shared<Canvas>();
        auto prompt = std::make_shared<SelectionScreenPrompt>(canvas);
        ASSERT_EQ(prompt->GetWidgets().size(), 1);
        prompt->GetWidgets().front()->setFixedSize(401, 300);
        prompt->Activate();
        canvas->ShowActivated();
        SelectionScreenPromptWidget* box = PromptBox(*canvas);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->pos(), row.local);
        EXPECT_EQ(canvas->MapToGlobal(box->pos()), QPoint(518, 299));

        // So does a new placement of the canvas.
        box->move(0, 0);
        prompt->OnGeometryChanged();
        EXPECT_EQ(box->pos(), row.local);
        prompt->Deactivate();
    }
}

TEST(SelectionScreenPrompt, ShadesTheDesktopWithTheStyledColour)
{
    LayoutGuard layout({{QRect(0, 0, 640, 480)}, 0, false});
    auto canvas = std::make_shared<Canvas>();
    auto prompt = std::make_shared<SelectionScreenPrompt>(canvas);
    prompt->Activate();
    canvas->ShowActivated();
    QWidget* window = CanvasWindow(*canvas);
    SelectionScreenPromptWidget* box = PromptBox(*canvas);
    ASSERT_NE(box, nullptr);

    // The offscreen backing store drops alpha: paint into an image that keeps it, over stale opaque pixels.
    const auto paint = [&] {
        QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QPoint corners[] = {{5, 5}, {639, 479}};

    // Unstyled, the desktop is cleared rather than turned black.
    QImage image = paint();
    for (const QPoint& corner : corners)
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x();

    ASSERT_TRUE(box->setProperty("backgroundColor", QColor(10, 20, 30, 90)));
    image = paint();
    for (const QPoint& corner : corners) {
        const QColor shade = image.pixelColor(corner);
        EXPECT_EQ(shade.alpha(), 90) << corner.x();
        EXPECT_NEAR(shade.red(), 10, 3);
        EXPECT_NEAR(shade.blue(), 30, 3);
    }
    prompt->Deactivate();
}

TEST(SelectionScreenPrompt, ForwardsTheBoxSignalsAndAnswersAsACanvasUser)
{
    auto canvas = std::make_shared<Canvas>();
    auto prompt = std::make_shared<SelectionScreenPrompt>(canvas);
    QObject* object = prompt.get();
    EXPECT_EQ(qobject_cast<User*>(object), static_cast<User*>(prompt.get()));
    EXPECT_NE(object->qt_metacast("DesktopCanvas::User"), nullptr);

    QSignalSpy closes(prompt.get(), &SelectionScreenPrompt::CloseRequested);
    QSignalSpy states(prompt.get(), &SelectionScreenPrompt::DontShowStateChanged);
    ASSERT_EQ(prompt->GetWidgets().size(), 1);
    QWidget* box = prompt->GetWidgets().front();
    box->findChild<QCheckBox*>("dontShowCheckBox")->click();
    box->findChild<QPushButton*>("closeButton")->click();
    EXPECT_EQ(closes.count(), 1);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.front().front().toInt(), int(Qt::Checked));
}

TEST(SelectionScreenPromptWidget, BuildsItsNamedChildrenAtAFixedSize)
{
    SelectionScreenPromptWidget box(nullptr);
    EXPECT_EQ(box.objectName(), "SelectionScreenPromptWidget");
    struct Row
    {
        const char* name;
        const char* parent;
        QString text;
    };
    const Row rows[] = {
        {"titleLabel", "SelectionScreenPromptWidget", "Hold down the left mouse button and draw the capture area"},
        {"movieLabel", "SelectionScreenPromptWidget", QString()},
        {"controlsFrame", "SelectionScreenPromptWidget", QString()},
        {"dontShowCheckBox", "controlsFrame", "Don't show anymore"},
        {"closeButton", "controlsFrame", "Close"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* child = box.findChild<QWidget*>(row.name);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parentWidget()->objectName(), row.parent);
        if (auto* label = qobject_cast<QLabel*>(child); label && !row.text.isNull()) {
            EXPECT_EQ(label->text(), row.text);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            EXPECT_EQ(button->text(), row.text);
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        }
    }
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.size().isEmpty());
    EXPECT_EQ(box.size(), box.minimumSize());
    EXPECT_GE(box.width(), box.findChild<QWidget*>("titleLabel")->sizeHint().width());
}

TEST(SelectionScreenPromptWidget, StyleSetsTheAnimationAndTheShade)
{
    SelectionScreenPromptWidget box(nullptr);
    EXPECT_TRUE(box.GetMoviePath().isEmpty());
    EXPECT_FALSE(box.GetBackgroundColor().isValid());

    QFile style(":/ScreenPrompt/ScreenPrompt.qss");
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    box.setStyleSheet(QString::fromUtf8(style.readAll()));
    box.ensurePolished();
    EXPECT_EQ(box.property("moviePath").toString(), ":/ScreenPrompt/AreaSelection.gif");
    EXPECT_EQ(box.property("backgroundColor").value<QColor>(), QColor(0, 0, 0, 90));

    ASSERT_TRUE(box.setProperty("backgroundColor", QColor(Qt::red)));
    EXPECT_EQ(box.GetBackgroundColor(), QColor(Qt::red));
}

TEST(SelectionScreenPromptWidget, AnimationPlaysOnlyWhileShownAndRestartsOnEachShowing)
{
    SelectionScreenPromptWidget box(nullptr);
    QMovie* movie = box.findChild<QLabel*>("movieLabel")->movie();
    ASSERT_NE(movie, nullptr);

    box.SetMoviePath(":/ScreenPrompt/AreaSelection.gif");
    EXPECT_EQ(box.GetMoviePath(), ":/ScreenPrompt/AreaSelection.gif");
    EXPECT_TRUE(movie->isValid());
    EXPECT_GT(movie->frameCount(), 1);
    EXPECT_EQ(movie->state(), QMovie::NotRunning);

    box.show();
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(movie->currentFrameNumber(), 0);
    movie->jumpToFrame(2);
    box.hide();
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    box.show();
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(movie->currentFrameNumber(), 0);

    // A new file while shown plays at once; a missing one leaves the label empty.
    box.SetMoviePath(":/ScreenPrompt/AreaSelection.gif");
    EXPECT_EQ(movie->state(), QMovie::Running);
    box.SetMoviePath("/nonexistent/prompt.gif");
    EXPECT_NE(movie->state(), QMovie::Running);
    box.hide();
}
