// The stabilization setup as the main window opens it, on a real display: the window lends its player to the
// dialog, whose player frame then shows the clip's own picture, and takes it back when the setup closes.
#include "WindowRig.h"

#include "gui/MainWindow/TimelineProvider.h"
#include "gui/StabilizationSetupDialog.h"
#include "handler/FileStabilizeHandler.h"
#include "ui_MainWindow.h"

#include "Device/Controller.h"
#include "Media/File.h"
#include "Playback/Controller.h"
#include "Player/PlayerView.h"
#include "Preview/Controller.h"
#include "PubSub/Publisher.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <testsupport/Display.h>
#include <testsupport/TestMedia.h>

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Timeline::Clip;

QColor const kClipColour(0xd0, 0x20, 0x20);

QString solidFilm()
{
    return Klipwerk::Test::TestMedia::generate(QStringLiteral("stabilization-window-red.mp4"),
        {"-f", "lavfi", "-i", "color=c=0xd02020:s=320x240:r=25:d=3", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

bool near(QColor const& a, QColor const& b)
{
    int const tolerance = 40;
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance
        && std::abs(a.blue() - b.blue()) < tolerance;
}

// Puts clips on the window's timeline and asks for their stabilization, as the timeline's menu does.
class TimelineUser : public Timeline::View, public PubSub::Publisher<Timeline::ClipStabilizeRequest>
{
public:
    explicit TimelineUser(Timeline::Object const* timeline)
        : PubSub::Agent("StabilizationSetupWindowTest::TimelineUser")
        , m_timeline(timeline)
    {
        timelineObserve(timeline);
    }
    ~TimelineUser() override { timelineForget(m_timeline); }

    Clip const* addVideo(QString const& path, long long duration)
    {
        auto chain = timelineChange(m_timeline);
        m_paths.push_back(std::make_unique<Types::String>(path));
        auto* file = new Media::File;
        file->path = m_paths.back().get();
        file->isOpening = true;
        auto* video = new Clip;
        video->type = Clip::VideoClip;
        video->file = file;
        video->sourceDuration = duration;
        Timeline::ClipTiming timing;
        timing.timestamp = 0;
        timing.sourceDuration = duration;
        timing.sourcePosition = 0;
        timing.duration = duration;
        timing.track = TrackTypes::MainVideo;
        chain->clips[video] = timing;
        return video;
    }
    void ask(Clip const* clip)
    {
        PubSub::Publisher<Timeline::ClipStabilizeRequest>::publish(Timeline::ClipStabilizeRequest(clip, true));
    }

private:
    Timeline::Object const* m_timeline;
    std::vector<std::unique_ptr<Types::String>> m_paths;
};

class StabilizationSetupWindow : public ShellTest::WindowFixture
{
protected:
    ~StabilizationSetupWindow() override
    {
        // The window goes while the player's controllers still run.
        user.reset();
        window.reset();
        ShellTest::settle();
    }

    static bool isInside(QWidget const* widget, QWidget const* ancestor)
    {
        for (QWidget const* at = widget; at; at = at->parentWidget()) {
            if (at == ancestor)
                return true;
        }
        return false;
    }

    // What the screen shows in the middle of the widget.
    static QColor shownAt(QWidget* widget)
    {
        QPoint const centre = widget->mapToGlobal(widget->rect().center());
        QScreen* screen = QGuiApplication::primaryScreen();
        QImage const shot = screen->grabWindow(0, centre.x() - 2, centre.y() - 2, 5, 5).toImage();
        return shot.isNull() ? QColor() : QColor(shot.pixel(2, 2));
    }

    Device::Controller devices;
    Playback::Controller playbacks;
    Preview::Controller<Media::FileTarget> filePreviews;
    std::unique_ptr<TimelineUser> user;
};

TEST_F(StabilizationSetupWindow, TheSetupShowsTheClipInTheLentPlayerAndGivesThePlayerBack)
{
    KW_REQUIRE_DISPLAY();
    QString const film = solidFilm();
    ASSERT_FALSE(film.isEmpty());
    makeWindow();
    window->resize(1100, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ShellTest::settle();

    user = std::make_unique<TimelineUser>(window->timelineProvider()->timeline());
    Clip const* clip = user->addVideo(film, 3000);
    ASSERT_TRUE(ShellTest::spinUntil([clip] { return clip->file->isOpened; }));

    PlayerView* view = window->form()->playerView;
    user->ask(clip);
    QPointer<StabilizationSetupDialog> dialog = window->fileStabilizeHandler()->setupDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    QWidget* frame = dialog->findChild<QWidget*>(QStringLiteral("playerFrame"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(dialog->playerWidget(), nullptr);
    EXPECT_TRUE(isInside(view, frame));

    QColor shown;
    EXPECT_TRUE(ShellTest::spinUntil([&] { return near(shown = shownAt(view), kClipColour); }))
        << "the player frame shows " << shown.name().toStdString();

    // Cancelling closes the setup and the player goes home.
    dialog->reject();
    ShellTest::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShellTest::settle();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(isInside(view, window->form()->playerFrame));
}

} // namespace
