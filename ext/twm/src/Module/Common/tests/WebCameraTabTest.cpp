#include "CommonHost.h"
#include "RecordingWatcher.h"
#include "SyntheticSources.h"

#include "Module/Common/UI/Settings/SettingsDialog.h"
#include "Module/Common/UI/Settings/WebCameraTabWidget.h"

#include <libTWUiWidgets/SliderWithTickLabels.h>

#include <libTWUiWidgets/VideoPreviewWidget.h>
#include <libTWUtilCommon/DeviceListMonitor.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <libVQtUi/VLabel.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

using namespace Vorlix;
using Vorlix::Tarnwell::Synthetic::SyntheticCamera;
using Vorlix::Tarnwell::UI::WebCameraTabWidget;
using Strings = std::vector<std::string>;

namespace {

using Modes = std::vector<SyntheticCamera::Mode>;

RefPtr<SyntheticCamera> camera(std::string id, std::string name = "Cam", Modes modes = {{"640 x 480", {{30, 1}}}},
    SyntheticCamera::Start start = SyntheticCamera::Start::Deliver)
{
    SyntheticCamera::Options options;
    options.id = std::move(id);
    options.name = std::move(name);
    options.modes = std::move(modes);
    options.start = start;
    return RefPtr<SyntheticCamera>(new SyntheticCamera(options));
}

// A device that is no camera.
class Microphone final : public RefCountImpl<CaptuRE::ICaptureDevice>
{
public:
    std::string GetID() const override { return "mic"; }
    std::string GetDisplayName() const override { return "Microphone"; }
    std::string GetImplName() const override { return "test"; }
    int GetSupportedCaptureType() const override { return CaptuRE::CaptureTypeAudio; }
};

QStringList texts(QComboBox* box)
{
    QStringList result;
    for (int row = 0; row < box->count(); ++row)
        result << box->itemText(row);
    return result;
}

class WebCameraTabTest : public ::testing::Test
{
protected:
    // The page over the cameras listed now.
    void Open(std::vector<RefPtr<SyntheticCamera>> const& cameras = {})
    {
        for (auto const& cam : cameras)
            list->AddDevice(cam);
        page = std::make_unique<WebCameraTabWidget>(host.kit.lookAndFeel);
        page->SetCameraSettings(settings());
        page->SetDeviceMonitor(monitor);
        page->SetSettingsWatcher(watcher);
    }

    template <class W> W* child(const char* name) const
    {
        auto* widget = page->findChild<W*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QComboBox* cameras() const { return child<QComboBox>("webCameraBox"); }
    QComboBox* presets() const { return child<QComboBox>("presetsBox"); }
    QComboBox* rates() const { return child<QComboBox>("frequencyBox"); }
    std::shared_ptr<Tarnwell::CaptureWebCameraSettings> settings() const
    {
        return host.kit.captureSettings->GetWebCameraSettings();
    }
    void Choose(const QString& name) { cameras()->setCurrentIndex(cameras()->findText(name)); }

    CommonTest::CommonHost host;
    std::shared_ptr<CommonTest::RecordingWatcher> watcher
        = std::make_shared<CommonTest::RecordingWatcher>(host);
    RefPtr<CaptuRE::DeviceListMonitor> list {new CaptuRE::DeviceListMonitor};
    std::shared_ptr<Tarnwell::DeviceMonitor> monitor = std::make_shared<Tarnwell::DeviceMonitor>(list);
    std::unique_ptr<WebCameraTabWidget> page;
};

TEST_F(WebCameraTabTest, TheFirstListingLeavesOutVirtualDepthAndNamelessCameras)
{
    struct Row
    {
        const char* id;
        const char* name;
        bool listed;
    };
    const Row rows[] = {{"@device:pnp:usb#image#x#y", "Virtual", false}, {"@device:pnp:usb#vid#x#y", "", false},
        {"@device:pnp:usb#vid#x#y", "Intel(R) RealSense(TM) 3D Camera Depth", false},
        {"usb-realsense", "Intel(R) RealSense(TM) 3D Camera Depth", true}, {"@device:pnp:usb#vid#x#y", "Front", true},
        {"@device:pnp:usb#image#x", "Three parts", true}, {"usb-nameless", "", false}};
    for (auto const& row : rows) {
        list = new CaptuRE::DeviceListMonitor;
        monitor = std::make_shared<Tarnwell::DeviceMonitor>(list);
        Open({camera(row.id, row.name)});
        EXPECT_EQ(cameras()->count(), row.listed ? 3 : 2) << row.id << " " << row.name;
        EXPECT_EQ(cameras()->itemText(0), "No camera") << row.id;
        EXPECT_EQ(cameras()->currentIndex(), 0);
        page.reset();
    }
}

TEST_F(WebCameraTabTest, ChoosingACameraPicksTheMiddlePresetAndReportsIt)
{
    struct Row
    {
        Modes modes;
        int preset;
        const char* text;
    };
    const Row rows[] = {
        {{{"640 x 480", {{30, 1}}}, {"1280 x 720", {{30, 1}}}, {"1920 x 1080", {{30, 1}}}}, 1, "1280 x 720"},
        {{{"320 x 240", {{30, 1}}}, {"640 x 480", {{30, 1}}}, {"1280 x 720", {{30, 1}}}, {"1920 x 1080", {{30, 1}}}}, 2,
            "1280 x 720"},
        // A name twice is one preset.
        {{{"640 x 480", {{30, 1}}}, {"640 x 480", {{15, 1}}}}, 0, "640 x 480"}};
    Open();
    for (auto const& row : rows) {
        auto cam = camera("usb-cam", "Cam", row.modes);
        list->AddDevice(cam);
        watcher->Take();
        Choose("Cam");
        EXPECT_EQ(presets()->currentIndex(), row.preset);
        EXPECT_EQ(presets()->currentText(), row.text);
        const Strings calls = watcher->Take();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "OnWebCameraEnableChanged(true)");
        EXPECT_EQ(calls[1], "OnWebCameraUIDChanged(usb-cam)");
        EXPECT_EQ(calls[calls.size() - 2], std::string("OnWebCameraOutputFrameSizeChanged(") + row.text + ")");
        EXPECT_EQ(calls.back(), "OnWebCameraFrameRateChanged(30)");
        EXPECT_TRUE(presets()->isEnabled());
        cameras()->setCurrentIndex(0);
        EXPECT_EQ(watcher->Take().back(), "OnWebCameraEnableChanged(false)");
        EXPECT_FALSE(presets()->isEnabled());
        list->RemoveDevice(cam);
    }
}

TEST_F(WebCameraTabTest, RatesAreShownFastestFirstDownToFive)
{
    struct Row
    {
        std::vector<CaptuRE::Rational64> rates;
        QStringList shown;
    };
    const Row rows[] = {{{{30, 1}, {15, 1}, {15, 2}, {3, 1}}, {"30", "15", "7.5"}}, {{{15, 1}, {30, 1}}, {"30", "15"}},
        {{{30000, 1001}, {25, 1}}, {"29.97", "25"}}, {{{10, 1}, {60, 0}}, {"10"}}};
    Open();
    for (auto const& row : rows) {
        auto cam = camera("usb-cam", "Cam", {{"640 x 480", row.rates}});
        list->AddDevice(cam);
        Choose("Cam");
        EXPECT_EQ(texts(rates()), row.shown);
        EXPECT_EQ(rates()->currentIndex(), 0);
        cameras()->setCurrentIndex(0);
        list->RemoveDevice(cam);
    }
}

TEST_F(WebCameraTabTest, AnotherPresetKeepsTheRateWhenItOffersIt)
{
    Open({camera("usb-cam", "Cam",
        {{"640 x 480", {{30, 1}, {15, 1}}}, {"800 x 600", {{60, 1}, {30, 1}}}, {"1280 x 720", {{25, 1}, {20, 1}}}})});
    Choose("Cam");
    presets()->setCurrentIndex(0);
    rates()->setCurrentIndex(rates()->findText("30"));
    watcher->Take();
    presets()->setCurrentIndex(1);
    EXPECT_EQ(rates()->currentText(), "30");
    EXPECT_EQ(
        watcher->Take(), (Strings {"OnWebCameraOutputFrameSizeChanged(800 x 600)", "OnWebCameraFrameRateChanged(30)"}));
    presets()->setCurrentIndex(2);
    EXPECT_EQ(rates()->currentText(), "25");
}

TEST_F(WebCameraTabTest, CamerasComeAndGoWhileThePageIsOpen)
{
    Open();
    EXPECT_EQ(texts(cameras()), (QStringList {"No camera found", ""}));
    auto first = camera("usb-first", "First");
    auto second = camera("usb-second", "Second");
    list->AddDevice(first);
    list->AddDevice(RefPtr<CaptuRE::ICaptureDevice>(new Microphone));
    list->AddDevice(second);
    EXPECT_EQ(texts(cameras()), (QStringList {"No camera", "", "First", "Second"}));
    EXPECT_EQ(cameras()->currentIndex(), 0);

    // Unplugging the chosen camera takes the one still there.
    Choose("Second");
    watcher->Take();
    list->RemoveDevice(second);
    EXPECT_EQ(cameras()->currentText(), "First");
    const Strings calls = watcher->Take();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "OnWebCameraEnableChanged(false)");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OnWebCameraUIDChanged(usb-first)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OnWebCameraEnableChanged(true)"), calls.end());

    // One that is not chosen just goes.
    list->AddDevice(second);
    list->RemoveDevice(second);
    EXPECT_EQ(cameras()->currentText(), "First");

    list->RemoveDevice(first);
    EXPECT_EQ(cameras()->currentIndex(), 0);
    EXPECT_EQ(watcher->Take().back(), "OnWebCameraEnableChanged(false)");
    EXPECT_EQ(cameras()->itemText(0), "No camera");
}

TEST_F(WebCameraTabTest, SizeAndCornerReportTheirValues)
{
    Open({camera("usb-cam")});
    Choose("Cam");
    watcher->Take();
    auto* slider = child<QSlider>("pipSlider");
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 30);
    EXPECT_EQ(child<VLabel>("pipSizeLabel")->originalText(), "20 %");
    slider->setValue(25);
    EXPECT_EQ(child<VLabel>("pipSizeLabel")->originalText(), "25 %");
    EXPECT_EQ(watcher->Take(), Strings {"OnPIPSizeChanged(25)"});

    struct Row
    {
        const char* button;
        int position;
        const char* style;
    };
    const Row rows[] = {{"upperRightPipPosition", 0, "UpperRight"}, {"lowerRightPipPosition", 1, "LowerRight"},
        {"lowerLeftPipPosition", 2, "LowerLeft"}, {"upperLeftPipPosition", 3, "UpperLeft"}};
    for (auto const& row : rows) {
        child<QRadioButton>(row.button)->click();
        EXPECT_EQ(watcher->Take(), Strings {"OnPIPPositionChanged(" + std::to_string(row.position) + ")"});
        EXPECT_EQ(Util::GetWidgetStyle(child<QLabel>("pipPositionImage"), "SubStyle"), row.style);
    }
}

TEST_F(WebCameraTabTest, RestoreLoadsTheStoredChoiceWithoutPendingChanges)
{
    Open({camera("usb-other", "Other"),
        camera("usb-cam", "Cam", {{"640 x 480", {{30, 1}, {15, 1}}}, {"1280 x 720", {{30, 1}, {15, 1}}}})});
    settings()->SetWebCameraEnabled(true);
    settings()->SetWebCameraUid("usb-cam");
    settings()->SetOutputFrameSize(QSize(640, 480));
    settings()->SetFrameRate(15);
    settings()->SetCameraPosition(Tarnwell::PIPWebCamPos(1));
    settings()->SetResultPiPSize(28);
    page->RestoreSettings();
    EXPECT_EQ(cameras()->currentText(), "Cam");
    EXPECT_EQ(presets()->currentText(), "640 x 480");
    EXPECT_EQ(rates()->currentText(), "15");
    EXPECT_TRUE(child<QRadioButton>("lowerRightPipPosition")->isChecked());
    EXPECT_EQ(Util::GetWidgetStyle(child<QLabel>("pipPositionImage"), "SubStyle"), "LowerRight");
    EXPECT_EQ(child<QSlider>("pipSlider")->value(), 28);
    EXPECT_TRUE(watcher->GetPendingKeys().empty());
    for (auto const& call : watcher->Take())
        EXPECT_EQ(call.find("OnPIPPositionChanged"), std::string::npos);

    // A second showing drops what was chosen since.
    Choose("Other");
    child<QSlider>("pipSlider")->setValue(12);
    EXPECT_FALSE(watcher->GetPendingKeys().empty());
    page->RestoreSettings();
    EXPECT_EQ(cameras()->currentText(), "Cam");
    EXPECT_EQ(rates()->currentText(), "15");
    EXPECT_TRUE(watcher->GetPendingKeys().empty());

    // A stored camera that is not there leaves none chosen, and only that is pending: no rate of the emptied box.
    settings()->SetWebCameraUid("usb-gone");
    page->RestoreSettings();
    EXPECT_EQ(cameras()->currentIndex(), 0);
    EXPECT_EQ(watcher->GetPendingKeys(), Strings {"CaptureWebCameraSettings::SetWebCameraEnabled"});

    // A stored preset the camera lacks takes the middle one.
    settings()->SetWebCameraUid("usb-cam");
    settings()->SetOutputFrameSize(QSize(320, 200));
    page->RestoreSettings();
    EXPECT_EQ(presets()->currentText(), "1280 x 720");
}

TEST_F(WebCameraTabTest, ThePreviewShowsTheChosenCamerasPictures)
{
    auto cam = camera("usb-cam", "Cam", {{"64 x 48", {{30, 1}}}});
    Open({cam});
    page->show();
    Choose("Cam");
    auto* preview = child<Tarnwell::UI::VideoPreviewWidget>("webCameraPreview");
    ASSERT_EQ(cam->OpenedMode(), "64 x 48");
    // The camera's flat grey reaches the preview.
    KW_TRY_VERIFY([&] {
        cam->Deliver(1000);
        QCoreApplication::processEvents();
        const QImage image = preview->CurrentImage();
        return image.size() == QSize(64, 48) && qGray(image.pixel(32, 24)) == 128;
    }());
    page->hide();
    EXPECT_TRUE(preview->CurrentImage().isNull() || preview->CurrentImage().size() != QSize(64, 48));
}

TEST_F(WebCameraTabTest, ACameraThatWillNotOpenLeavesOnlyTheRatesToChange)
{
    Open({camera("usb-cam", "Cam", {{"640 x 480", {{30, 1}, {15, 1}}}}, SyntheticCamera::Start::Fail)});
    page->show();
    Choose("Cam");
    KW_TRY_VERIFY(!presets()->isEnabled());
    EXPECT_TRUE(rates()->isEnabled());
    EXPECT_FALSE(child<QPushButton>("webCameraPreferences")->isEnabled());
    EXPECT_EQ(cameras()->currentText(), "Cam");
}

// Marks every text of the page's context, so that a relabel shows.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return QByteArray(context) == "WebCameraTabWidget" ? QString("[%1]").arg(source) : QString();
    }
};

TEST_F(WebCameraTabTest, ALanguageChangeRelabelsAndKeepsChoicesAndPendingChanges)
{
    Open({camera("usb-cam", "Cam", {{"640 x 480", {{30, 1}}}, {"1280 x 720", {{30, 1}}}})});
    Choose("Cam");
    child<QSlider>("pipSlider")->setValue(25);
    const Strings pending = watcher->GetPendingKeys();
    ASSERT_FALSE(pending.empty());

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(cameras()->itemText(0), "[No camera]");
    EXPECT_EQ(child<VLabel>("webCameraLabel")->originalText(), "[Web camera:]");
    EXPECT_EQ(child<QRadioButton>("lowerLeftPipPosition")->text(), "[Lower Left]");
    EXPECT_EQ(cameras()->currentText(), "Cam");
    EXPECT_EQ(presets()->currentText(), "1280 x 720");
    EXPECT_EQ(watcher->GetPendingKeys(), pending);
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The dialog with its video and camera pages over the real settings controller.
class VideoAndCameraPagesInTheDialogTest : public WebCameraTabTest
{
protected:
    std::unique_ptr<Tarnwell::UI::SettingsDialog> MakeDialog()
    {
        return std::make_unique<Tarnwell::UI::SettingsDialog>(host.kit.hotkeys, host.userSettings,
            host.kit.captureSettings, host.kit.customization, host.kit.settings, host.kit.links, host.kit.lookAndFeel,
            monitor, host.kit.schedulerSettings, watcher, host.social);
    }
    Tarnwell::UI::SliderWithTickLabels* fps(QWidget* dialog) const
    {
        return dialog->findChild<Tarnwell::UI::SliderWithTickLabels*>("fpsBox");
    }
};

TEST_F(VideoAndCameraPagesInTheDialogTest, APlainShowAndOkChangesNothing)
{
    list->AddDevice(camera("usb-cam", "Cam", {{"640 x 480", {{30, 1}, {15, 1}}}, {"1280 x 720", {{30, 1}}}}));
    settings()->SetWebCameraEnabled(true);
    settings()->SetWebCameraUid("usb-cam");
    settings()->SetOutputFrameSize(QSize(640, 480));
    settings()->SetFrameRate(15);
    host.kit.captureSettings->GetVideoSettings()->SetFrameRate(25);
    auto dialog = MakeDialog();
    dialog->show();
    EXPECT_FALSE(watcher->Take().empty());
    EXPECT_TRUE(watcher->GetPendingKeys().empty());
    dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    watcher->SaveChanges();
    EXPECT_EQ(settings()->GetFrameRate(), 15);
    EXPECT_EQ(settings()->GetOutputFrameSize(), QSize(640, 480));
    EXPECT_EQ(host.kit.captureSettings->GetVideoSettings()->GetFrameRate(), 25);
}

TEST_F(VideoAndCameraPagesInTheDialogTest, ASecondShowDropsTheEdits)
{
    list->AddDevice(camera("usb-cam", "Cam"));
    auto dialog = MakeDialog();
    dialog->show();
    fps(dialog.get())->SetCurrentIndex(fps(dialog.get())->FindText("60"));
    auto* box = dialog->findChild<QComboBox*>("webCameraBox");
    box->setCurrentIndex(box->findText("Cam"));
    EXPECT_FALSE(watcher->GetPendingKeys().empty());
    dialog->hide();
    dialog->show();
    EXPECT_EQ(fps(dialog.get())->CurrentText(), "30");
    EXPECT_EQ(box->currentIndex(), 0);
    // The camera stays off; what it was set to before is not shown and not switched on.
    const Strings pending = watcher->GetPendingKeys();
    for (const char* key : {"CaptureVideoSettings::SetFrameRate", "CaptureWebCameraSettings::SetWebCameraEnabled"})
        EXPECT_EQ(std::count(pending.begin(), pending.end(), key), 0) << key;
}

} // namespace
