#include <AccelerationHelper/AccelerationHelper.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Vorlix::App::AccelerationHelper;

namespace {

// A media platform described by tables.
class FakePlatform : public IPlatform
{
public:
    std::vector<std::string> plugins;
    std::set<std::string> loadable;
    std::map<AcceleratorType, std::vector<int>> decoderCodecs, encoderCodecs;
    std::vector<std::string> offered; // implementations the codec factory lists for every codec

    std::vector<std::string> GetCodecPluginList() const override { return plugins; }
    std::string GetPluginPath(const std::string& name) const override { return "/plugins/" + name; }
    bool CanLoad(const std::string& path) const override { return loadable.count(path) > 0; }
    std::vector<int> GetAcceleratedDecoderCodecs(AcceleratorType type) const override
    {
        return Of(decoderCodecs, type);
    }
    std::vector<int> GetAcceleratedEncoderCodecs(AcceleratorType type) const override
    {
        return Of(encoderCodecs, type);
    }
    std::string GetAcceleratedDecoder(AcceleratorType type, int codec) const override
    {
        return "dec" + std::to_string(type) + "-" + std::to_string(codec);
    }
    std::string GetAcceleratedEncoder(AcceleratorType type, int codec) const override
    {
        return "enc" + std::to_string(type) + "-" + std::to_string(codec);
    }
    std::vector<std::string> ListDecoders(int) const override { return offered; }
    std::vector<std::string> ListEncoders(int) const override { return offered; }

private:
    static std::vector<int> Of(const std::map<AcceleratorType, std::vector<int>>& table, AcceleratorType type)
    {
        const auto found = table.find(type);
        return found == table.end() ? std::vector<int>() : found->second;
    }
};

class ExcludedCodecs : public IPolicy
{
public:
    explicit ExcludedCodecs(std::set<int> codecs)
        : m_codecs(std::move(codecs))
    { }
    bool IsExcluded(int codec, const std::string&) const override { return m_codecs.count(codec) > 0; }

private:
    std::set<int> m_codecs;
};

class AccelerationHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { SetPlatform(platform); }
    void TearDown() override { SetPlatform(nullptr); }
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
};

} // namespace

TEST_F(AccelerationHelperTest, AvailabilityFollowsThePluginTables)
{
    platform->plugins = {"EncoderNVENC", "DecoderIM", "EncoderIM", "DecoderCUDA"};
    platform->loadable = {"/plugins/EncoderNVENC", "/plugins/EncoderIM"};
    EXPECT_TRUE(IsAcceleratorAvailable(0)); // the encoder plugin alone
    EXPECT_FALSE(IsAcceleratedDecoderAvailable(0)); // no decoder plugin for type 0
    EXPECT_FALSE(IsAcceleratedDecoderAvailable(1)); // listed but does not load
    EXPECT_FALSE(IsAcceleratorAvailable(1));
    EXPECT_FALSE(IsAcceleratedDecoderAvailable(2));
    EXPECT_TRUE(IsAcceleratedEncoderAvailable(2));
    EXPECT_FALSE(IsAcceleratorAvailable(3)); // no plugin in either table
    platform->plugins = {"encodernvenc"};
    platform->loadable = {"/plugins/encodernvenc"};
    EXPECT_FALSE(IsAcceleratorAvailable(0)); // names compare case-sensitively
}

TEST_F(AccelerationHelperTest, SupportNeedsTheFactoryToOfferTheAcceleratedImplementation)
{
    platform->decoderCodecs[3] = {27, 173};
    EXPECT_FALSE(IsAcceleratorSupported(3));
    platform->offered = {"software", "dec3-173"};
    EXPECT_TRUE(IsAcceleratedDecoderSupported(3));
    EXPECT_TRUE(IsAcceleratorSupported(3));
    EXPECT_FALSE(IsAcceleratorAvailable(3));
    EXPECT_FALSE(IsAcceleratedEncoderSupported(3));
    platform->encoderCodecs[0] = {27};
    platform->offered = {"enc0-27"};
    EXPECT_TRUE(IsAcceleratedEncoderSupported(0));
    EXPECT_FALSE(CheckAcceleratedDecoders(0));
    EXPECT_FALSE(SupportCanBeImproved(0) || NeedsToUpdateDriver(0) || AccelerationNeedSetupElsewere(0));
}

TEST_F(AccelerationHelperTest, EnabledStateCountsPermittedImplementations)
{
    platform->decoderCodecs[2] = {1, 2};
    platform->encoderCodecs[2] = {3};
    const auto none = std::make_shared<ExcludedCodecs>(std::set<int> {});
    struct Case
    {
        std::set<int> excluded;
        int state;
    } const cases[] = {{{}, 2}, {{2}, 1}, {{3}, 1}, {{1, 2, 3}, 0}};
    for (const Case& c : cases) {
        const auto policy = std::make_shared<ExcludedCodecs>(c.excluded);
        EXPECT_EQ(IsAcceleratorEnabled(2, policy, policy), c.state);
    }
    EXPECT_EQ(IsAcceleratorEnabled(1, none, none), 2); // no accelerated codecs at all
}

TEST(AccelerationHelperDefaultTest, ThisSystemOffersNoAccelerationAndLoadsRealLibrariesOnly)
{
    SetPlatform(nullptr);
    for (AcceleratorType type = 0; type < 4; ++type) {
        EXPECT_FALSE(IsAcceleratorAvailable(type));
        EXPECT_FALSE(IsAcceleratorSupported(type));
    }
    const auto platform = CreateDefaultPlatform();
    EXPECT_TRUE(platform->CanLoad("libc.so.6"));
    QTemporaryDir dir;
    QFile fake(dir.filePath("libfake.so"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    EXPECT_FALSE(platform->CanLoad(fake.fileName().toStdString()));
    EXPECT_EQ(
        QString::fromStdString(platform->GetPluginPath("X")), QCoreApplication::applicationDirPath() + "/libX.so");
}

TEST(AccelerationHelperDefaultTest, CodecNumbersNameTheCodecsThePoliciesKeyOn)
{
    const auto fake = std::make_shared<FakePlatform>();
    SetPlatform(fake);
    EXPECT_EQ(GetPlatform(), fake);
    SetPlatform(nullptr);
    ASSERT_NE(GetPlatform(), nullptr);
    EXPECT_NE(GetPlatform(), fake);
    struct Case
    {
        int codec;
        const char* name;
    } const cases[] = {{27, "h264"}, {173, "hevc"}, {2, "mpeg2video"}, {70, "vc1"}, {0, ""}, {-3, ""}, {999999, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPlatform()->GetCodecName(c.codec), c.name) << c.codec;
}
