#include "gui/AccelerationSettingsWidget.h"

#include <AccelerationHelper/AccelerationHelper.h>
#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyDefault.h>
#include <codecpolicy/PolicyRegistry.h>
#include <formatconf/ExportTags.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace Vorlix;
namespace Acceleration = Vorlix::App::AccelerationHelper;

namespace {

constexpr int kH264 = 27;
constexpr int kHevc = 173;

// A computer with Intel hardware acceleration and NVENC: its plugins load, and the codec factory offers every
// accelerated implementation. Type 2 decodes and encodes H.264 and HEVC; NVENC encodes both.
class FakePlatform : public Acceleration::IPlatform
{
public:
    std::vector<std::string> plugins {"DecoderIM", "EncoderIM", "EncoderNVENC"};
    std::vector<int> intelEncoders {kH264, kHevc};

    std::vector<std::string> GetCodecPluginList() const override { return plugins; }
    std::string GetPluginPath(std::string const& name) const override { return name; }
    bool CanLoad(std::string const&) const override { return true; }
    std::vector<int> GetAcceleratedDecoderCodecs(Acceleration::AcceleratorType type) const override
    {
        return type == 2 ? std::vector<int> {kH264, kHevc} : std::vector<int> {};
    }
    std::vector<int> GetAcceleratedEncoderCodecs(Acceleration::AcceleratorType type) const override
    {
        if (type == 2)
            return intelEncoders;
        return type == 0 ? std::vector<int> {kH264, kHevc} : std::vector<int> {};
    }
    std::string GetAcceleratedDecoder(Acceleration::AcceleratorType type, int) const override
    {
        return Conf::AcceleratorImplName(type);
    }
    std::string GetAcceleratedEncoder(Acceleration::AcceleratorType type, int) const override
    {
        return Conf::AcceleratorImplName(type);
    }
    std::vector<std::string> ListDecoders(int) const override { return {"software", Conf::ImplNames::INTEL_HW}; }
    std::vector<std::string> ListEncoders(int) const override
    {
        return {"software", Conf::ImplNames::INTEL_HW, Conf::ImplNames::NVENC};
    }
};

// A settings store that also notes the keys written, in order.
class RecordingSettings : public App::ISettingsManager
{
public:
    explicit RecordingSettings(QString const& path)
        : m_store(App::SettingsManager::AtPath(path))
    { }
    std::vector<std::string> written;

    void SetBool(std::string const& key, bool value) override { note(key), m_store->SetBool(key, value); }
    void SetInt(std::string const& key, int value) override { note(key), m_store->SetInt(key, value); }
    void SetString(std::string const& key, std::string const& value) override
    {
        note(key), m_store->SetString(key, value);
    }
    void SetVectorByte(std::string const& key, std::vector<unsigned char> const& value) override
    {
        note(key), m_store->SetVectorByte(key, value);
    }
    bool GetBool(std::string const& key, bool fallback) const override { return m_store->GetBool(key, fallback); }
    int GetInt(std::string const& key, int fallback) const override { return m_store->GetInt(key, fallback); }
    std::string GetString(std::string const& key, std::string const& fallback) const override
    {
        return m_store->GetString(key, fallback);
    }
    std::vector<unsigned char> GetVectorByte(
        std::string const& key, std::vector<unsigned char> const& fallback) const override
    {
        return m_store->GetVectorByte(key, fallback);
    }
    bool HasKey(std::string const& key) const override { return m_store->HasKey(key); }
    void Remove(std::string const& key) override { note(key), m_store->Remove(key); }

private:
    void note(std::string const& key) { written.push_back(key); }
    std::shared_ptr<App::SettingsManager> m_store;
};

class AccelerationSettingsWidgetTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Acceleration::SetPlatform(platform);
        settings = std::make_shared<RecordingSettings>(filePath("app.ini"));
        App::Application::SetSettingsManager(settings);
        Core::PolicyRegistry::SetDecoderPolicy(Proc::PolicyDefault::CreateDecoderPolicy());
        Core::PolicyRegistry::SetEncoderPolicy(Proc::PolicyDefault::CreateEncoderPolicy());
    }
    void TearDown() override
    {
        App::Application::SetSettingsManager(nullptr);
        Acceleration::SetPlatform(nullptr);
        Core::PolicyRegistry::SetDecoderPolicy(Proc::PolicyDefault::CreateDecoderPolicy());
        Core::PolicyRegistry::SetEncoderPolicy(Proc::PolicyDefault::CreateEncoderPolicy());
    }

    static QCheckBox* box(AccelerationSettingsWidget& panel, char const* name)
    {
        return panel.findChild<QCheckBox*>(QLatin1String(name));
    }

    // The object names of the widgets that would show with the panel.
    static std::set<std::string> shown(AccelerationSettingsWidget& panel)
    {
        std::set<std::string> names;
        for (QWidget* widget : panel.findChildren<QWidget*>()) {
            if (widget->isVisibleTo(&panel) && (qobject_cast<QCheckBox*>(widget) || qobject_cast<QLabel*>(widget)))
                names.insert(widget->objectName().toStdString());
        }
        return names;
    }

    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    std::shared_ptr<RecordingSettings> settings;
};

} // namespace

TEST_F(AccelerationSettingsWidgetTest, OnlyAcceleratorsOfThisComputerAreShown)
{
    std::set<std::string> const intel {
        "useIntelMediaHW", "labelIntelMediaHW", "pictureIntelMediaHW", "intelMediaLearnMore"};
    std::set<std::string> const nvenc {"useNVENC", "labelNVENC", "pictureNVENC", "nvencLearnMore"};
    std::set<std::string> both = intel;
    both.insert(nvenc.begin(), nvenc.end());
    struct Case
    {
        bool realPlatform;
        std::vector<std::string> plugins;
        std::set<std::string> shown;
    } const cases[] = {
        {true, {}, {}}, // this system: no accelerator at all
        {false, {}, {}}, {false, {"EncoderNVENC"}, nvenc}, {false, {"DecoderIM"}, intel},
        {false, {"DecoderIM", "EncoderIM", "EncoderNVENC"}, both}, // never Intel software
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.plugins.size());
        platform->plugins = c.plugins;
        Acceleration::SetPlatform(c.realPlatform ? nullptr : platform);
        AccelerationSettingsWidget panel;
        EXPECT_EQ(shown(panel), c.shown);
        EXPECT_EQ(panel.available(), !c.shown.empty());
    }
}

TEST_F(AccelerationSettingsWidgetTest, BoxesMirrorThePoliciesAndAClickedBoxHasTwoStatesOnly)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> disabledDecoders, disabledEncoders;
        Qt::CheckState intel, nvenc;
    } const cases[] = {
        {{}, {}, Qt::Checked, Qt::Checked}, {{{"h264", "intel_hw"}}, {}, Qt::PartiallyChecked, Qt::Checked},
        {{}, {{"hevc", "nvenc"}}, Qt::Checked, Qt::PartiallyChecked},
        {{{"h264", "intel_hw"}, {"hevc", "intel_hw"}}, {{"h264", "intel_hw"}, {"hevc", "intel_hw"}}, Qt::Unchecked,
            Qt::Checked},
        {{{"h264", "cuda"}}, {{"h264", "cuda"}}, Qt::Checked, Qt::Checked}, // other implementations do not count
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.intel) + "/" + std::to_string(c.nvenc));
        auto decoder = Proc::PolicyDefault::CreateDecoderPolicy();
        auto encoder = Proc::PolicyDefault::CreateEncoderPolicy();
        for (auto const& [codec, implementation] : c.disabledDecoders)
            decoder->SetDisabled(codec, implementation, true);
        for (auto const& [codec, implementation] : c.disabledEncoders)
            encoder->SetDisabled(codec, implementation, true);
        Core::PolicyRegistry::SetDecoderPolicy(decoder);
        Core::PolicyRegistry::SetEncoderPolicy(encoder);
        AccelerationSettingsWidget panel;
        EXPECT_EQ(box(panel, "useIntelMediaHW")->checkState(), c.intel);
        EXPECT_EQ(box(panel, "useNVENC")->checkState(), c.nvenc);
    }

    auto decoder = Proc::PolicyDefault::CreateDecoderPolicy();
    decoder->SetDisabled("h264", "intel_hw", true);
    Core::PolicyRegistry::SetDecoderPolicy(decoder);
    AccelerationSettingsWidget panel;
    panel.show();
    QCheckBox* intel = box(panel, "useIntelMediaHW");
    ASSERT_EQ(intel->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(intel->isTristate());
    Qt::CheckState const after[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
    for (Qt::CheckState const state : after) {
        QTest::mouseClick(intel, Qt::LeftButton);
        EXPECT_EQ(intel->checkState(), state);
        EXPECT_FALSE(intel->isTristate());
    }
    // A click on the row's label clicks its box.
    QTest::mouseClick(panel.findChild<QLabel*>(QStringLiteral("labelIntelMediaHW")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return intel->checkState() == Qt::Checked; }, 5000));
}

TEST_F(AccelerationSettingsWidgetTest, AnUntouchedPanelStoresAndInstallsNothing)
{
    auto decoder = Proc::PolicyDefault::CreateDecoderPolicy();
    decoder->SetDisabled("h264", "intel_hw", true); // a partly checked box is set, not changed
    Core::PolicyRegistry::SetDecoderPolicy(decoder);
    auto const encoder = Core::PolicyRegistry::GetEncoderPolicy();
    {
        AccelerationSettingsWidget panel;
        panel.show();
        ASSERT_EQ(box(panel, "useIntelMediaHW")->checkState(), Qt::PartiallyChecked);
    }
    EXPECT_TRUE(settings->written.empty());
    EXPECT_EQ(Core::PolicyRegistry::GetDecoderPolicy(), decoder);
    EXPECT_EQ(Core::PolicyRegistry::GetEncoderPolicy(), encoder);
    EXPECT_EQ(decoder->GetEntries().size(), 1u);
    EXPECT_TRUE(encoder->GetEntries().empty());
}

TEST_F(AccelerationSettingsWidgetTest, UncheckingIntelHardwareDisablesItsImplementationsNowAndAfterARestart)
{
    platform->intelEncoders.push_back(999999); // a codec without a name: nothing to store for it
    {
        AccelerationSettingsWidget panel;
        panel.show();
        QCheckBox* intel = box(panel, "useIntelMediaHW");
        ASSERT_EQ(intel->checkState(), Qt::Checked);
        QTest::mouseClick(intel, Qt::LeftButton);
        ASSERT_EQ(intel->checkState(), Qt::Unchecked);
        // Nothing is applied while the panel lives.
        EXPECT_TRUE(settings->written.empty());
        EXPECT_TRUE(Core::PolicyRegistry::GetEncoderPolicy()->GetEntries().empty());
    }
    EXPECT_EQ(settings->written,
        (std::vector<std::string> {std::string(App::CodecPolicyController::PREFIX_DECODER) + "entries",
            std::string(App::CodecPolicyController::PREFIX_ENCODER) + "entries"}));
    auto const decoder = Core::PolicyRegistry::GetDecoderPolicy();
    auto const encoder = Core::PolicyRegistry::GetEncoderPolicy();
    for (char const* codec : {"h264", "hevc"}) {
        EXPECT_TRUE(decoder->IsDisabled(codec, "intel_hw")) << codec;
        EXPECT_TRUE(encoder->IsDisabled(codec, "intel_hw")) << codec;
        EXPECT_FALSE(encoder->IsDisabled(codec, "nvenc")) << codec;
    }
    EXPECT_EQ(decoder->GetEntries().size(), 2u);
    EXPECT_EQ(encoder->GetEntries().size(), 2u);

    // The next start of the program loads them disabled, over its built-in choices.
    QProcess probe;
    probe.start(QStringLiteral(KW_CODEC_POLICY_PROBE), {filePath("app.ini")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    QStringList const lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (char const* expected : {"decoder h264/intel_hw=1", "decoder hevc/intel_hw=1", "encoder h264/intel_hw=1",
             "encoder hevc/intel_hw=1", "decoder h264/cuda=1", "encoder h264/cuda=1"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected << "\n" << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("encoder h264/nvenc=1")));
    EXPECT_EQ(lines.filter(QStringLiteral("intel_hw")).size(), 4) << lines.join('\n').toStdString();
}
