#include "WindowRig.h"

#include "gui/FilmMaker/EmbeddedPlayerHelper.h"
#include "gui/MainWindow/PlayerWorkers.h"
#include "ui_MainWindow.h"

#include "Device/EmbeddedPlayerMessages.h"
#include "Device/FreestandingPlayerMessages.h"
#include "Player/PlayerControlPanel.h"
#include "Player/PlayerEditWidget.h"
#include "Player/PlayerView.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <testsupport/Display.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

using namespace ShellTest;

namespace {

using VideoOutput = Device::Output<Media::Video>;

// Asks for the player as the control panel and the lending pages do, and keeps what it is told.
class Borrower : public PubSub::Publisher<Device::FreestandingPlayerRequest, Device::EmbeddedPlayerRequest,
                     Device::ReleaseEmbeddedPlayerRequest>,
                 public PubSub::Subscriber<Device::FreestandingPlayerNotification, Device::EmbeddedPlayerNotification>
{
public:
    explicit Borrower(VideoOutput const* output)
        : PubSub::Agent("PlayerPlacementTest::Borrower")
        , m_output(output)
    {
        subscribe(output);
    }
    ~Borrower() override { unsubscribe(m_output); }

    void makeFree(bool free) { publish(Device::FreestandingPlayerRequest(m_output, free)); }
    void lend(QWidget* host, Device::EmbeddedPlayerRequest::PlayerPart part)
    {
        publish(Device::EmbeddedPlayerRequest(m_output, host, part));
    }
    void release() { publish(Device::ReleaseEmbeddedPlayerRequest(m_output)); }

    void notify(Device::FreestandingPlayerNotification const& message) override
    {
        freestanding.push_back(message.freestanding);
    }
    void notify(Device::EmbeddedPlayerNotification const& message) override { lent.push_back(message.player); }

    std::vector<bool> freestanding;
    std::vector<QWidget*> lent;

private:
    VideoOutput const* m_output;
};

// Also runs the deletions that were put off to the event loop.
void settleAll()
{
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

bool isInside(QWidget const* widget, QWidget const* ancestor)
{
    for (QWidget const* at = widget; at; at = at->parentWidget()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

class PlayerPlacement : public WindowFixture
{
protected:
    PlayerPlacement()
    {
        makeWindow();
        window->resize(900, 700);
        window->show();
        settle();
        borrower = std::make_unique<Borrower>(window->form()->playerView->videoOutput());
    }
    ~PlayerPlacement() override { borrower.reset(); }

    QWidget* freeWindow() const { return window->findChild<QWidget*>(QStringLiteral("freeStandingPlayer")); }
    QWidget* frame() const { return window->form()->playerFrame; }
    PlayerView* view() const { return window->form()->playerView; }
    QWidget* panel() const { return window->form()->playerControlPanel; }

    std::unique_ptr<Borrower> borrower;
};

TEST_F(PlayerPlacement, TheFreeStandingWindowTakesThePlayerAndItsCloseGivesItBack)
{
    KW_REQUIRE_DISPLAY();
    // A shortcut of the window, as a menu entry has it.
    auto* probe = new QAction(window.get());
    probe->setShortcut(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_P));
    window->addAction(probe);
    int triggered = 0;
    QObject::connect(probe, &QAction::triggered, [&] { ++triggered; });
    borrower->makeFree(true);
    QPointer<QWidget> player = freeWindow();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->isWindow());
    EXPECT_TRUE(player->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(player->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(isInside(view(), player));
    EXPECT_TRUE(isInside(panel(), player));
    EXPECT_TRUE(frame()->isHidden());
    EXPECT_FALSE(view()->isFullscreenEnabled());
    EXPECT_EQ(borrower->freestanding, std::vector<bool> {true});

    QRect const main(window->mapToGlobal(QPoint(0, 0)), window->size());
    QRect const own(player->mapToGlobal(QPoint(0, 0)), player->size());
    EXPECT_LE(std::abs(own.center().x() - main.center().x()), 1);
    EXPECT_LE(std::abs(own.center().y() - main.center().y()), 1);

    window->setWindowTitle(QStringLiteral("Changed title*"));
    EXPECT_EQ(player->windowTitle(), QStringLiteral("Changed title*"));

    // Every action of the window, so every shortcut, works while the player has the focus.
    QList<QAction*> const owned = player->actions();
    int actions = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget == player || isInside(widget, player))
            continue;
        for (QAction* action : widget->actions()) {
            ++actions;
            EXPECT_TRUE(owned.contains(action)) << action->objectName().toStdString();
        }
    }
    EXPECT_GT(actions, 0);
    QApplication::setActiveWindow(player);
    QTest::keyClick(player, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(triggered, 1);

    // Already free-standing: the request changes nothing.
    borrower->makeFree(true);
    EXPECT_EQ(freeWindow(), player.data());
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("freeStandingPlayer")).size(), 1);
    EXPECT_TRUE(isInside(view(), player));

    player->close();
    settleAll();
    EXPECT_FALSE(player);
    EXPECT_TRUE(isInside(view(), frame()));
    EXPECT_TRUE(isInside(panel(), frame()));
    EXPECT_FALSE(frame()->isHidden());
    EXPECT_TRUE(view()->isFullscreenEnabled());
    EXPECT_EQ(borrower->freestanding, (std::vector<bool> {true, false}));
}

TEST_F(PlayerPlacement, LeavingTheApplicationDropsStayOnTopAndComingBackRestoresItsPlace)
{
    KW_REQUIRE_DISPLAY();
    borrower->makeFree(true);
    QWidget* player = freeWindow();
    ASSERT_TRUE(player);
    auto* worker = window->findChild<MainWindow::FreeStandingPlayerWorker*>();
    ASSERT_TRUE(worker);
    QRect const place = player->geometry();

    worker->handleAppStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(player->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(player->isVisible());
    worker->handleAppStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(player->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->geometry(), place);

    // The main window going closes the player window without moving it back or telling anyone.
    emit window->windowClosed();
    settleAll();
    EXPECT_FALSE(freeWindow());
    EXPECT_EQ(borrower->freestanding, std::vector<bool> {true});
}

TEST_F(PlayerPlacement, ALendMovesTheWholePlayerOrTheViewAloneAndASecondLendChangesNothing)
{
    KW_REQUIRE_DISPLAY();
    struct Row
    {
        char const* name;
        Device::EmbeddedPlayerRequest::PlayerPart part;
        bool freeStandingFirst;
        bool panelMoves;
    };
    Row const rows[] = {
        {"the whole player", Device::EmbeddedPlayerRequest::WholePlayer, false, true},
        {"the view alone", Device::EmbeddedPlayerRequest::PlayerView, false, false},
        {"the whole player out of the free-standing window", Device::EmbeddedPlayerRequest::WholePlayer, true, true},
    };
    VideoOutput const* output = view()->videoOutput();
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<QWidget> player;
        if (row.freeStandingFirst) {
            borrower->makeFree(true);
            player = freeWindow();
            ASSERT_TRUE(player);
        }
        QWidget* const holder = row.freeStandingFirst ? player.data() : frame();
        borrower->lent.clear();
        QWidget page;
        auto* pageLayout = new QVBoxLayout(&page);
        QPointer<QWidget> container;
        {
            Device::EmbeddedPlayerHelper helper(output);
            container = helper.request(row.part);
            ASSERT_TRUE(container);
            EXPECT_EQ(borrower->lent, std::vector<QWidget*> {container.data()});
            pageLayout->addWidget(container);
            EXPECT_EQ(container->objectName(), QStringLiteral("embeddedPlayer"));
            EXPECT_TRUE(isInside(view(), &page));
            EXPECT_EQ(isInside(panel(), &page), row.panelMoves);
            EXPECT_EQ(isInside(panel(), holder), !row.panelMoves);
            EXPECT_TRUE(holder->isHidden());
            EXPECT_FALSE(view()->isFullscreenEnabled());

            // The first borrower keeps it.
            QWidget other;
            Device::EmbeddedPlayerHelper second(output);
            EXPECT_EQ(second.request(Device::EmbeddedPlayerRequest::WholePlayer), nullptr);
            EXPECT_EQ(borrower->lent.size(), 1u);
            EXPECT_TRUE(isInside(view(), &page));
        }
        // The helper gave it back as it went.
        settleAll();
        EXPECT_FALSE(container);
        ASSERT_EQ(borrower->lent.size(), 2u);
        EXPECT_EQ(borrower->lent.back(), nullptr);
        EXPECT_TRUE(isInside(view(), holder));
        EXPECT_TRUE(isInside(panel(), holder));
        EXPECT_FALSE(holder->isHidden());
        EXPECT_EQ(view()->isFullscreenEnabled(), !row.freeStandingFirst);

        // Nothing lent: a release changes nothing.
        borrower->release();
        EXPECT_EQ(borrower->lent.size(), 2u);
        if (player) {
            player->close();
            settleAll();
            EXPECT_TRUE(isInside(view(), frame()));
            EXPECT_TRUE(view()->isFullscreenEnabled());
        }
    }
}

} // namespace
