#include "CommonHost.h"
#include "RecordingWatcher.h"

#include "Module/Common/UI/Settings/VideoTabWidget.h"

#include <AccelerationHelper/AccelerationHelper.h>
#include <codecpolicy/IPolicyEx.h>
#include <codecpolicy/PolicyRegistry.h>
#include <libTWUiWidgets/SliderWithTickLabels.h>
#include <libVQtUi/VLabel.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorlix;
using Vorlix::Tarnwell::UI::SliderWithTickLabels;
using Vorlix::Tarnwell::UI::VideoTabWidget;
using Strings = std::vector<std::string>;

namespace {

namespace Acceleration = App::AccelerationHelper;

class VideoTabTest : public ::testing::Test
{
protected:
    VideoTabTest()
    {
        auto const& capture = host.kit.captureSettings;
        page.SetVideoSettings(capture->GetVideoSettings());
        page.SetLinksGenerator(host.kit.links);
        page.SetConvertationSettings(host.kit.convertationSettings);
        page.SetSettingsManager(host.kit.settings);
        page.SetAudioSettings(capture->GetAudioSettings());
        page.SetSettingsWatcher(watcher);
    }

    template <class W> W* child(const char* name) const
    {
        auto* widget = page.findChild<W*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    SliderWithTickLabels* fps() const { return child<SliderWithTickLabels>("fpsBox"); }
    QComboBox* audio() const { return child<QComboBox>("audioBox"); }
    Tarnwell::CaptureVideoSettings& video() const { return *host.kit.captureSettings->GetVideoSettings(); }

    CommonTest::CommonHost host;
    std::shared_ptr<CommonTest::RecordingWatcher> watcher
        = std::make_shared<CommonTest::RecordingWatcher>(host);
    VideoTabWidget page;
};

TEST_F(VideoTabTest, EveryControlReportsItsSetting)
{
    page.RestoreSettings();
    watcher->Take();
    struct Row
    {
        const char* what;
        std::function<void()> act;
        Strings calls;
    };
    auto tick = [this](const char* name) { child<QCheckBox>(name)->click(); };
    const Row rows[] = {
        {"rate", [&] { fps()->SetCurrentIndex(5); }, {"OnFrameRateChanged(50)"}},
        {"rate slider", [&] { fps()->Slider()->setValue(0); }, {"OnFrameRateChanged(5)"}},
        {"size", [&] { child<QComboBox>("frameSizeComboBox")->setCurrentIndex(2); }, {"OnFrameSizeChanged(2)"}},
        {"retina", [&] { tick("downscaleHiDPICheckBox"); }, {"OnDownscaleHiDPIEnabledChanged(true)"}},
        {"retina label", [&] { emit child<VLabel>("downscaleHiDPILabel")->clicked(); },
            {"OnDownscaleHiDPIEnabledChanged(false)"}},
        {"swiftmere", [&] { tick("swiftmereCheckBox"); }, {"OnSwiftmereEnabledChanged(true)"}},
        {"audio", [&] { audio()->setCurrentIndex(2); }, {"OnAudioQualityChanged(4)"}},
        {"aero", [&] { tick("aeroCheckBox"); }, {"OnDesktopCompositionStateChanged(true)"}},
        // Either capture-method box, either way, asks for the default method.
        {"directx on", [&] { tick("directXCheckBox"); }, {"OnVideoCaptureMethodChanged(0)"}},
        {"directx off", [&] { tick("directXCheckBox"); }, {"OnVideoCaptureMethodChanged(0)"}},
        {"gdi label", [&] { emit child<VLabel>("gdiLabel")->clicked(); }, {"OnVideoCaptureMethodChanged(0)"}},
    };
    for (auto const& row : rows) {
        row.act();
        EXPECT_EQ(watcher->Take(), row.calls) << row.what;
    }
}

TEST_F(VideoTabTest, RestoreShowsTheStoredValuesAndLeavesNothingPending)
{
    struct Row
    {
        double rate;
        AudIO::AudioQuality quality;
        int tick;
        const char* audioText;
    };
    const Row rows[] = {{30, AudIO::Quality44100Mono, 4, "44.1 kHz, mono, 16-bit"},
        {12, AudIO::Quality22050Mono, -1, "22.05 kHz, mono, 16-bit"},
        {29.97, AudIO::Quality48000Stereo, -1, "48 kHz, stereo, 16-bit"},
        {60, AudIO::Quality44100Stereo, 6, "44.1 kHz, stereo, 16-bit"}};
    for (auto const& row : rows) {
        video().SetFrameRate(row.rate);
        video().SetFrameSizeId(1);
        host.kit.captureSettings->GetAudioSettings()->SetAudioQuality(row.quality);
        page.RestoreSettings();
        EXPECT_EQ(fps()->CurrentIndex(), row.tick) << row.rate;
        EXPECT_EQ(audio()->currentText(), row.audioText) << row.rate;
        EXPECT_EQ(child<QComboBox>("frameSizeComboBox")->currentText(), "1/2 Size");
        EXPECT_TRUE(watcher->GetPendingKeys().empty()) << row.rate;
    }
}

TEST_F(VideoTabTest, ARateChosenBackDropsItsPendingChange)
{
    video().SetFrameRate(30);
    page.RestoreSettings();
    fps()->SetCurrentIndex(fps()->FindText("50"));
    EXPECT_EQ(watcher->GetPendingKeys(), Strings {"CaptureVideoSettings::SetFrameRate"});
    fps()->SetCurrentIndex(fps()->FindText("30"));
    EXPECT_TRUE(watcher->GetPendingKeys().empty());
}

// A quality the rows cannot show used to throw out of the dialog's show.
TEST_F(VideoTabTest, AStoredAudioQualityOutsideTheRowsShowsTheDefaultRow)
{
    for (AudIO::AudioQuality quality : {AudIO::Quality11025Mono, AudIO::Quality96000Stereo, AudIO::AudioQuality(42)}) {
        host.kit.captureSettings->GetAudioSettings()->SetAudioQuality(quality);
        EXPECT_NO_THROW(page.RestoreSettings()) << quality;
        EXPECT_EQ(audio()->currentText(), "44.1 kHz, stereo, 16-bit") << quality;
    }
}

TEST_F(VideoTabTest, TheOtherSystemsCaptureSwitchesAreHidden)
{
    page.show();
    EXPECT_TRUE(child<QFrame>("winSpecificVideoGroup")->isHidden());
    EXPECT_FALSE(child<QFrame>("commonVideoGroup")->isHidden());
    EXPECT_EQ(child<VLabel>("gdiLabel")->originalText(), "Use an alternative method of capture (not recommended)");
}

// Offers the Intel accelerator (type 2) with one encoder codec; the NVIDIA one (type 0) is not there.
class IntelOnly : public Acceleration::IPlatform
{
public:
    std::vector<std::string> GetCodecPluginList() const override { return {"EncoderIM"}; }
    std::string GetPluginPath(const std::string& name) const override { return name; }
    bool CanLoad(const std::string&) const override { return true; }
    std::vector<int> GetAcceleratedDecoderCodecs(Acceleration::AcceleratorType) const override { return {}; }
    std::vector<int> GetAcceleratedEncoderCodecs(Acceleration::AcceleratorType type) const override
    {
        return type == 2 ? std::vector<int> {27} : std::vector<int> {};
    }
    std::string GetAcceleratedDecoder(Acceleration::AcceleratorType, int) const override { return {}; }
    std::string GetAcceleratedEncoder(Acceleration::AcceleratorType, int) const override { return "enc-im"; }
    std::vector<std::string> ListDecoders(int) const override { return {}; }
    std::vector<std::string> ListEncoders(int) const override { return {"enc-im"}; }
    std::string GetCodecName(int) const override { return "h264"; }
};

class VideoTabAccelerationTest : public VideoTabTest
{
protected:
    VideoTabAccelerationTest()
        : m_encoder(Core::PolicyRegistry::GetEncoderPolicy())
    {
        Acceleration::SetPlatform(std::make_shared<IntelOnly>());
        Core::PolicyRegistry::SetEncoderPolicy(m_encoder->Clone());
    }
    ~VideoTabAccelerationTest() override
    {
        Core::PolicyRegistry::SetEncoderPolicy(m_encoder);
        Acceleration::SetPlatform(nullptr);
    }

    RefPtr<Proc::IPolicyEx> m_encoder;
};

TEST_F(VideoTabAccelerationTest, BoxesShowTheAcceleratorsStateAndReportOnlyChanges)
{
    page.show();
    page.RestoreSettings();
    EXPECT_FALSE(child<QFrame>("intelHWFrame")->isHidden());
    EXPECT_TRUE(child<QFrame>("nvidiaAccelerationFrame")->isHidden());
    auto* intel = child<QCheckBox>("intelHWCheckBox");
    EXPECT_EQ(intel->checkState(), Qt::Checked);
    // The controller queues every acceleration report, so loading must not report.
    auto noAcceleration = [this] {
        for (auto const& call : watcher->Take()) {
            if (call.find("Acceleration") != std::string::npos)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(noAcceleration());
    EXPECT_TRUE(watcher->GetPendingKeys().empty());

    intel->click();
    intel->click();
    EXPECT_EQ(
        watcher->Take(), (Strings {"OnAccelerationStateChanged(2, false)", "OnAccelerationStateChanged(2, true)"}));

    Core::PolicyRegistry::GetEncoderPolicy()->SetDisabled("h264", "enc-im", true);
    watcher->DiscardChanges();
    page.RestoreSettings();
    EXPECT_EQ(intel->checkState(), Qt::Unchecked);
    EXPECT_TRUE(noAcceleration());
    // Loading the same state again is no edit either.
    page.RestoreSettings();
    EXPECT_TRUE(noAcceleration());
    EXPECT_TRUE(watcher->GetPendingKeys().empty());
    intel->click();
    EXPECT_EQ(watcher->Take(), Strings {"OnAccelerationStateChanged(2, true)"});

    // The NVIDIA box reports its own type.
    auto* nvidia = child<QCheckBox>("nvidiaAccelerationCheckBox");
    nvidia->click();
    EXPECT_EQ(watcher->Take(), Strings {"OnAccelerationStateChanged(0, true)"});
}

TEST_F(VideoTabTest, WithoutAcceleratorsBothBoxesAreHidden)
{
    page.show();
    page.RestoreSettings();
    EXPECT_TRUE(child<QFrame>("intelHWFrame")->isHidden());
    EXPECT_TRUE(child<QFrame>("nvidiaAccelerationFrame")->isHidden());
}

TEST_F(VideoTabTest, TheLearnMoreLinkPointsAtTheConversionPage)
{
    page.RestoreSettings();
    const QString url = host.kit.links->GetUrl(URLKeys::LOSSLESS_ENCODING_MORE_URL_settings);
    EXPECT_EQ(
        child<VLabel>("swiftmereLink")->originalText(), QString("<a href=\"%1\" style=\"\">Learn more</a>").arg(url));
}

// Marks every text of the page's context, so that a relabel shows.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return QByteArray(context) == "VideoTabWidget" ? QString("[%1]").arg(source) : QString();
    }
};

TEST_F(VideoTabTest, ALanguageChangeRelabelsAndKeepsChoicesAndPendingChanges)
{
    video().SetFrameRate(30);
    page.RestoreSettings();
    fps()->SetCurrentIndex(fps()->FindText("50"));
    audio()->setCurrentIndex(0);
    child<QComboBox>("frameSizeComboBox")->setCurrentIndex(2);
    const Strings pending = watcher->GetPendingKeys();
    ASSERT_EQ(pending.size(), 3u);

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(audio()->currentText(), "[22.05 kHz, mono, 16-bit]");
    EXPECT_EQ(child<QComboBox>("frameSizeComboBox")->currentText(), "[1/4 Size]");
    EXPECT_EQ(fps()->CurrentText(), "50");
    EXPECT_EQ(child<VLabel>("fpsLabel")->originalText(), "[Maximum capture frame rate]");
    EXPECT_EQ(watcher->GetPendingKeys(), pending);
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace
