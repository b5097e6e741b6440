#include "Module/Capturing/CameraObserver.h"

#include <SyntheticSources.h>

#include <libApplication/AlertResponder.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>
#include <libTWUtilCommon/DeviceListMonitor.h>
#include <libTWUtilCommon/DeviceMonitor.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Vorlix;
using namespace Vorlix::TW::Module::Capturing;
using CaptuRE::ICaptureDevice;
using CaptuRE::Rational64;
using Tarnwell::CaptureWebCameraSettings;
using Tarnwell::Synthetic::SyntheticCamera;

namespace {

using Modes = std::vector<SyntheticCamera::Mode>;

// A synthetic camera under an id and a name of the test's choosing.
class NamedCamera final : public RefCountImpl<ICaptureDevice>
{
public:
    NamedCamera(std::string id, std::string name, const Modes& modes)
        : m_id(std::move(id))
        , m_name(std::move(name))
    {
        SyntheticCamera::Options options;
        options.id = m_id;
        options.modes = modes;
        m_camera = new SyntheticCamera(options);
    }
    std::string GetID() const override { return m_id; }
    std::string GetDisplayName() const override { return m_name; }
    std::string GetImplName() const override { return "test"; }
    std::vector<RefPtr<CaptuRE::ICaptureSettings>> GetAvailableSettings(int type) const override
    {
        return m_camera->GetAvailableSettings(type);
    }

private:
    std::string m_id;
    std::string m_name;
    RefPtr<SyntheticCamera> m_camera;
};

class FakePanel : public QWidget, public ICameraPanel
{
    Q_OBJECT

public:
    QWidget* PanelWidget() override { return this; }
    void EnableCamera(bool enable) override
    {
        on = enable;
        ++calls;
    }
    bool on = false;
    int calls = 0;

signals:
    void CameraEnabled(bool on);
};

const Modes kOneMode {{"640 x 480", {{30, 1}}}};

class CameraObserverTest : public ::testing::Test
{
protected:
    RefPtr<ICaptureDevice> plug(const std::string& id, const Modes& modes = kOneMode,
        const std::string& name = "Camera")
    {
        RefPtr<ICaptureDevice> camera(new NamedCamera(id, name, modes));
        list->AddDevice(camera);
        return camera;
    }

    RefPtr<CaptuRE::DeviceListMonitor> list {new CaptuRE::DeviceListMonitor};
    std::shared_ptr<Tarnwell::DeviceMonitor> monitor = std::make_shared<Tarnwell::DeviceMonitor>(list);
    std::shared_ptr<CaptureWebCameraSettings> settings = std::make_shared<CaptureWebCameraSettings>();
    CameraObserver observer {monitor, settings};
    FakePanel panel;
    App::AlertResponder alerts;
};

TEST_F(CameraObserverTest, NullCollaboratorsAreRefused)
{
    const struct
    {
        std::shared_ptr<Tarnwell::DeviceMonitor> monitor;
        std::shared_ptr<CaptureWebCameraSettings> settings;
    } rows[] = {{nullptr, settings}, {monitor, nullptr}};
    for (const auto& row : rows) {
        try {
            CameraObserver refused(row.monitor, row.settings);
            ADD_FAILURE() << "accepted a null collaborator";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "NotNull can not initialized by null");
        }
    }
}

TEST(CameraObserverChoiceTest, StoredCameraOrFirstAcceptableOne)
{
    const std::string depthName = "Intel(R) RealSense(TM) 3D Camera (R200) Depth";
    const struct Row
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> devices; // id, name
        std::string stored;
        std::string expected; // empty: camera off
    } rows[] = {
        {"stored present", {{"cam-a", "A"}, {"cam-b", "B"}}, "cam-b", "cam-b"},
        {"stored absent", {{"cam-a", "A"}, {"cam-b", "B"}}, "cam-gone", "cam-a"},
        {"depth stream skipped", {{"@device:pnp:usb#vid_1#depth#{g}", depthName}, {"cam-b", "B"}}, "", "cam-b"},
        {"image pin skipped", {{"@device:pnp:usb#image#x#{g}", "Pins"}, {"cam-b", "B"}}, "", "cam-b"},
        {"empty id skipped", {{"", "Nameless"}, {"cam-b", "B"}}, "x", "cam-b"},
        {"image in three parts kept", {{"@device:pnp:usb#image#x", "Pins"}, {"cam-b", "B"}}, "", "@device:pnp:usb#image#x"},
        {"image in five parts kept", {{"@device:pnp:usb#image#x#y#z", "P"}, {"cam-b", "B"}}, "", "@device:pnp:usb#image#x#y#z"},
        {"image without the prefix kept", {{"@device:PNP:usb#image#x#{g}", "P"}, {"cam-b", "B"}}, "", "@device:PNP:usb#image#x#{g}"},
        {"colour stream of the depth camera kept", {{"@device:pnp:usb#vid_1#rgb#{g}", "Intel(R) RealSense(TM) 3D Camera (R200) RGB"}, {"cam-b", "B"}}, "", "@device:pnp:usb#vid_1#rgb#{g}"},
        {"stored skip-kind entry stays", {{"cam-a", "A"}, {"@device:pnp:usb#image#x#{g}", "P"}}, "@device:pnp:usb#image#x#{g}", "@device:pnp:usb#image#x#{g}"},
        {"only skipped entries", {{"@device:pnp:usb#image#x#{g}", "P"}, {"", "Nameless"}}, "", ""},
        {"no cameras", {}, "cam-a", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RefPtr<CaptuRE::DeviceListMonitor> list(new CaptuRE::DeviceListMonitor);
        for (const auto& [id, name] : row.devices)
            list->AddDevice(RefPtr<ICaptureDevice>(new NamedCamera(id, name, kOneMode)));
        const auto settings = std::make_shared<CaptureWebCameraSettings>();
        settings->SetWebCameraEnabled(true);
        settings->SetWebCameraUid(row.stored);
        CameraObserver observer(std::make_shared<Tarnwell::DeviceMonitor>(list), settings);
        FakePanel panel;
        observer.SetVideoPanel(&panel);
        const bool expectOn = !row.expected.empty();
        EXPECT_EQ(settings->IsWebCameraEnabled(), expectOn);
        EXPECT_EQ(panel.on, expectOn);
        EXPECT_EQ(settings->GetWebCameraUid(), expectOn ? row.expected : row.stored);
        EXPECT_EQ(observer.IsSelectedCameraPresented(), expectOn);
    }
}

TEST_F(CameraObserverTest, SizeAndRateComeFromWhatTheCameraOffers)
{
    const Modes modes {
        {"320 x 240", {{15, 1}, {30, 1}}},
        {"640 x 480", {{30, 1}, {60, 1}, {25, 0}}},
        {"1280 x 720", {{30000, 1001}, {10, 1}}},
    };
    const struct
    {
        QSize storedSize;
        double storedRate;
        QSize size;
        double rate;
    } rows[] = {
        {{640, 480}, 60.0, {640, 480}, 60.0},
        {{320, 240}, 15.0, {320, 240}, 15.0},
        {{800, 600}, 30.0, {640, 480}, 30.0},   // not offered: the middle entry
        {{-1, -1}, 60.0, {640, 480}, 60.0},
        {{320, 240}, 24.0, {320, 240}, 30.0},   // not offered: the last rate
        {{640, 480}, 24.0, {640, 480}, 0.0},    // the last rate has no denominator
        {{1280, 720}, 30000.0 / 1001.0, {1280, 720}, 30000.0 / 1001.0},
    };
    plug("cam-a", modes);
    settings->SetWebCameraEnabled(true);
    settings->SetWebCameraUid("cam-a");
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.storedSize.width() << "x" << row.storedSize.height() << "@"
                                        << row.storedRate);
        settings->SetOutputFrameSize(row.storedSize);
        settings->SetFrameRate(row.storedRate);
        observer.SetVideoPanel(&panel);
        EXPECT_EQ(settings->GetOutputFrameSize(), row.size);
        EXPECT_EQ(settings->GetFrameRate(), row.rate);
        EXPECT_EQ(settings->GetWebCameraUid(), "cam-a");
    }
}

TEST_F(CameraObserverTest, NothingToChooseFromKeepsStoredSizeAndRate)
{
    const struct
    {
        const char* what;
        Modes modes;
    } rows[] = {
        {"no modes", {}},
        {"a mode without rates", {{"320 x 240", {}}}},
        {"unreadable size, no rates", {{"wide", {}}}},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string id = "cam-" + std::to_string(n++);
        plug(id, row.modes);
        settings->SetWebCameraEnabled(true);
        settings->SetWebCameraUid(id);
        settings->SetOutputFrameSize({800, 600});
        settings->SetFrameRate(24.0);
        observer.SetVideoPanel(&panel);
        EXPECT_EQ(settings->GetOutputFrameSize(), QSize(800, 600));
        EXPECT_EQ(settings->GetFrameRate(), 24.0);
        EXPECT_EQ(settings->GetWebCameraUid(), id);
        EXPECT_TRUE(panel.on);
    }
}

TEST_F(CameraObserverTest, ButtonWithoutCameraSaysSoOnce)
{
    settings->SetWebCameraEnabled(false);
    observer.SetVideoPanel(&panel);
    EXPECT_FALSE(panel.on);
    emit panel.CameraEnabled(true);
    ASSERT_EQ(alerts.Records().size(), 1u);
    const App::AlertRecord& box = alerts.Records().front();
    EXPECT_EQ(box.level, 0);
    EXPECT_TRUE(box.title.isEmpty());
    EXPECT_EQ(box.text, "No camera found.");
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.parent, &panel);
    EXPECT_EQ(box.flags, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(panel.on);
    EXPECT_FALSE(settings->IsWebCameraEnabled());
    EXPECT_FALSE(observer.RequestWebCameraOn());

    // With a camera the button stays on, and switching it off asks nothing.
    plug("cam-a");
    emit panel.CameraEnabled(true);
    EXPECT_TRUE(panel.on);
    EXPECT_TRUE(settings->IsWebCameraEnabled());
    EXPECT_EQ(settings->GetWebCameraUid(), "cam-a");
    emit panel.CameraEnabled(false);
    EXPECT_FALSE(settings->IsWebCameraEnabled());
    EXPECT_EQ(alerts.Records().size(), 1u);
}

TEST_F(CameraObserverTest, UnpluggedCameraIsReplacedOrSwitchedOff)
{
    const auto first = plug("cam-a");
    const auto second = plug("cam-b", {{"320 x 240", {{15, 1}}}});
    const auto third = plug("cam-c");
    settings->SetWebCameraEnabled(true);
    settings->SetWebCameraUid("cam-a");
    observer.SetVideoPanel(&panel);
    ASSERT_TRUE(panel.on);
    const int calls = panel.calls;

    // Another camera leaving changes nothing.
    list->RemoveDevice(third);
    EXPECT_EQ(settings->GetWebCameraUid(), "cam-a");

    // The selected one leaving: the next one takes over, the panel is not touched.
    list->RemoveDevice(first);
    EXPECT_EQ(settings->GetWebCameraUid(), "cam-b");
    EXPECT_EQ(settings->GetOutputFrameSize(), QSize(320, 240));
    EXPECT_EQ(settings->GetFrameRate(), 15.0);
    EXPECT_TRUE(settings->IsWebCameraEnabled());
    EXPECT_EQ(panel.calls, calls);

    // The last one leaving switches the camera off, without a message.
    list->RemoveDevice(second);
    EXPECT_FALSE(settings->IsWebCameraEnabled());
    EXPECT_FALSE(panel.on);
    EXPECT_TRUE(alerts.Records().empty());

    // The settings drive the button.
    settings->SetWebCameraEnabled(true);
    EXPECT_TRUE(panel.on);
}

TEST_F(CameraObserverTest, DestroyedPanelIsForgotten)
{
    plug("cam-a");
    auto* transient = new FakePanel;
    observer.SetVideoPanel(transient);
    delete transient;
    settings->SetWebCameraEnabled(true);
    observer.Update();
    EXPECT_TRUE(settings->IsWebCameraEnabled());
    EXPECT_TRUE(observer.IsCameraPresented("cam-a"));
    EXPECT_FALSE(observer.IsCameraPresented("cam-b"));
}

} // namespace

#include "CameraObserverTest.moc"
