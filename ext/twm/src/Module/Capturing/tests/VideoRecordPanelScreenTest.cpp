#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <testsupport/Wait.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

#include <xcb/xcb.h>

using Vorlix::TW::Module::Capturing::UI::VideoRecordPanel;

namespace {

TEST(RecordPanelScreen, ShowsTheCameraFrameAndTheFigures)
{
    auto customization =
        std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {});
    auto lookAndFeel = std::make_shared<Vorlix::App::LookAndFeelManager>();
    VideoRecordPanel panel(customization, lookAndFeel, nullptr);
    panel.BeforeCapture(true, true, true, 12'000'000'000);
    panel.SetCaptureTime("00:01:07");
    panel.SetCaptureSize(3'400'000);
    panel.move(40, 40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame =
        Vorlix::Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(64, 48));
    frame->Fill(Vorlix::Proc::Color {0, 160, 80, 255});
    std::thread engine([&] { panel.OnRead("WEBCAMERA", frame); });
    engine.join();

    auto* preview = panel.findChild<QWidget*>("webCameraPreview");
    ASSERT_NE(preview, nullptr);
    const QPoint centre = preview->mapTo(&panel, preview->rect().center());
    QImage shot;
    auto grab = [&] {
        const QPoint origin = panel.mapToGlobal(QPoint(0, 0));
        shot = panel.windowHandle()->screen()->grabWindow(0, origin.x(), origin.y(), panel.width(), panel.height())
                   .toImage();
        return shot.pixelColor(centre) == QColor(0, 160, 80);
    };
    KW_TRY_VERIFY(grab());

    // The figures are drawn: the duration value's area holds more than one colour.
    auto* duration = panel.findChild<QLabel*>("durationLabel");
    const QRect area(duration->mapTo(&panel, QPoint(0, 0)), duration->size());
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 1);
    EXPECT_EQ(duration->text(), "00:01:07");

    const QString shots = qEnvironmentVariable("KW_SHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        const QString name = shots + "/VideoRecordPanel.png";
        const QString partial = name + ".part";
        ASSERT_TRUE(shot.save(partial, "PNG"));
        QFile::remove(name);
        ASSERT_TRUE(QFile::rename(partial, name));
    }
}

// The panel's own window, read back on a connection of our own, asks to be shown on every desktop.
TEST(RecordPanelScreen, AsksForEveryDesktopOnItsFinalWindow)
{
    auto customization =
        std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {});
    VideoRecordPanel panel(customization, std::make_shared<Vorlix::App::LookAndFeelManager>(), nullptr);
    const WId id = panel.winId();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(id), atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::vector<std::uint32_t> value;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        value.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    free(atom);
    xcb_disconnect(c);
    EXPECT_EQ(value, std::vector<std::uint32_t> {0xFFFFFFFF});
}

} // namespace
