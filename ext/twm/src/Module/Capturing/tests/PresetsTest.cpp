#include "Module/Capturing/Preset/IPresetContext.h"
#include "Module/Capturing/Preset/IPresetHandler.h"
#include "Module/Capturing/Preset/Preset.h"
#include "Module/Capturing/Preset/PresetFactory.h"

#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <PresetAction/Storage.h>
#include <libApplication/ISettingsManager.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <map>
#include <stdexcept>

using namespace Vorlix::TW::Module::Capturing;
using Vorlix::TW::PresetAction::IPreset;
using Vorlix::TW::PresetAction::IPresetObserver;

namespace {

char const* const KEY = "Capturing/Preset/LastRecordRect";

// Keeps byte arrays only, and counts their writes.
class ByteSettings : public Vorlix::App::ISettingsManager
{
public:
    void SetBool(std::string const&, bool) override { }
    void SetInt(std::string const&, int) override { }
    void SetString(std::string const&, std::string const&) override { }
    void SetVectorByte(std::string const& key, std::vector<unsigned char> const& value) override
    {
        bytes[key] = value;
        ++writes;
    }
    bool GetBool(std::string const&, bool defaultValue) const override { return defaultValue; }
    int GetInt(std::string const&, int defaultValue) const override { return defaultValue; }
    std::string GetString(std::string const&, std::string const& defaultValue) const override { return defaultValue; }
    std::vector<unsigned char> GetVectorByte(
        std::string const& key, std::vector<unsigned char> const& defaultValue) const override
    {
        auto const it = bytes.find(key);
        return it == bytes.end() ? defaultValue : it->second;
    }
    bool HasKey(std::string const& key) const override { return bytes.count(key) != 0; }
    void Remove(std::string const& key) override { bytes.erase(key); }

    std::map<std::string, std::vector<unsigned char>> bytes;
    int writes = 0;
};

class FakeCaptureSettingsController : public Vorlix::Tarnwell::ICaptureSettingsController
{
public:
    std::shared_ptr<Vorlix::Tarnwell::CaptureAudioSettings> GetAudioSettings() const override { return nullptr; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureVideoSettings> GetVideoSettings() const override { return video; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureCursorSettings> GetCursorSettings() const override { return nullptr; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureKeyboardSettings> GetKeyboardSettings() const override { return nullptr; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureWebCameraSettings> GetWebCameraSettings() const override
    {
        return nullptr;
    }
    std::shared_ptr<Vorlix::Tarnwell::CaptureGeneralSettings> GetGeneralSettings() const override { return nullptr; }
    Vorlix::Tarnwell::CaptureSettings GetCaptureSettings() const override { return settings; }

    std::shared_ptr<Vorlix::Tarnwell::CaptureVideoSettings> video
        = std::make_shared<Vorlix::Tarnwell::CaptureVideoSettings>();
    Vorlix::Tarnwell::CaptureSettings settings;
};

class FakeContext : public IPresetContext
{
public:
    std::shared_ptr<Vorlix::App::ISettingsManager> GetSettingsManager() const override { return settings; }
    std::shared_ptr<Vorlix::Tarnwell::ICaptureSettingsController> GetCaptureSettingsController() const override
    {
        return controller;
    }
    bool CanGrabSystemAudio() const override { return systemAudio; }

    std::shared_ptr<ByteSettings> settings = std::make_shared<ByteSettings>();
    std::shared_ptr<FakeCaptureSettingsController> controller = std::make_shared<FakeCaptureSettingsController>();
    bool systemAudio = true;
};

// Answers with a fixed result and notes the area each preset had when it was handled.
class FakeHandler : public IPresetHandler
{
public:
    bool Handle(Preset const& preset) override
    {
        handled.push_back(preset.GetId());
        areas.push_back(preset.GetArea().rect);
        return result;
    }
    bool result = true;
    std::vector<std::string> handled;
    std::vector<QRect> areas;
};

class CountingObserver : public IPresetObserver
{
public:
    void OnPresetChanged() override { ++changes; }
    int changes = 0;
};

std::shared_ptr<Preset> asPreset(std::shared_ptr<IPreset> const& preset)
{
    auto result = std::dynamic_pointer_cast<Preset>(preset);
    EXPECT_TRUE(result);
    return result;
}

class PresetsTest : public ::testing::Test
{
protected:
    std::vector<unsigned char> stored() const { return context.settings->bytes[KEY]; }

    FakeContext context;
    std::shared_ptr<FakeHandler> handler = std::make_shared<FakeHandler>();
    PresetFactory factory {handler, &context};
};

} // namespace

TEST_F(PresetsTest, EveryPresetHasItsIdNameActAndArea)
{
    struct Row
    {
        std::shared_ptr<IPreset> (PresetFactory::*create)() const;
        char const* id;
        char const* name;
        Preset::Act act;
        int flags;
        bool silent;
        bool hidden;
    };
    Row const rows[] = {
        {&PresetFactory::CreateMainConfiguration, "Capture-MainConfiguration", "Repeat last", Preset::Configure, 1,
            false, false},
        {&PresetFactory::CreateRepeatLastConfiguration, "Capture-RepeatLastConfiguration", "Repeat last",
            Preset::Configure, 1, false, false},
        {&PresetFactory::CreateHiddenMainConfiguration, "Capture-MainConfiguration", "Repeat last", Preset::Configure,
            1, false, true},
        {&PresetFactory::CreateMainCapture, "Capture-MainCapture", "MainCapture", Preset::Capture, 1, false, false},
        {&PresetFactory::CreateSilentCapture, "Capture-SilentCapture", "SilentCapture", Preset::Capture, 1, true,
            false},
        {&PresetFactory::CreateFullscreenCapture, "Capture-FullscreenCapture", "Record fullscreen", Preset::Capture, 1,
            false, false},
        {&PresetFactory::CreateRegionCapture, "Capture-RegionCapture", "Record region", Preset::Capture, 2, false,
            false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.id);
        auto const made = (factory.*row.create)();
        auto const preset = asPreset(made);
        ASSERT_TRUE(preset);
        EXPECT_EQ(preset->GetType(), "Capture");
        EXPECT_EQ(preset->GetId(), row.id);
        EXPECT_EQ(preset->GetName(), row.name);
        EXPECT_EQ(preset->GetAct(), row.act);
        EXPECT_EQ(preset->GetArea().flags, row.flags);
        EXPECT_EQ(preset->IsSilent(), row.silent);
        EXPECT_EQ(preset->IsHidden(), row.hidden);
        // A new object on every call.
        EXPECT_NE((factory.*row.create)(), made);
    }

    // Nothing stored and no area chosen: the user-area and region presets carry the null rectangle.
    EXPECT_TRUE(asPreset(factory.CreateMainCapture())->GetArea().rect.isNull());
    EXPECT_TRUE(asPreset(factory.CreateRegionCapture())->GetArea().rect.isNull());
    EXPECT_EQ(
        asPreset(factory.CreateFullscreenCapture())->GetArea().rect, QGuiApplication::primaryScreen()->geometry());
    context.controller->video->SetUserCaptureSelectedArea(QRect(10, 20, 300, 200));
    EXPECT_EQ(asPreset(factory.CreateSilentCapture())->GetArea().rect, QRect(10, 20, 300, 200));
}

TEST_F(PresetsTest, TheStorageFilesTheFivePresetsByTheirIds)
{
    Vorlix::TW::PresetAction::Storage storage;
    for (auto const& preset :
        {factory.CreateMainConfiguration(), factory.CreateRepeatLastConfiguration(), factory.CreateMainCapture(),
            factory.CreateSilentCapture(), factory.CreateFullscreenCapture(), factory.CreateRegionCapture()})
        storage.Add(preset);
    for (char const* id : {"Capture-MainConfiguration", "Capture-RepeatLastConfiguration", "Capture-MainCapture",
             "Capture-SilentCapture", "Capture-FullscreenCapture", "Capture-RegionCapture"})
        EXPECT_TRUE(storage.Exists(id)) << id;
}

TEST_F(PresetsTest, LastRecordRectangleIsStoredAsSixteenBigEndianBytes)
{
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(stored(), Bytes()) << "nothing is written before a save";

    struct Row
    {
        QRect rect;
        Bytes bytes;
    };
    Row const rows[] = {
        {QRect(100, 50, 640, 360), {0, 0, 0, 0x64, 0, 0, 0, 0x32, 0, 0, 0x02, 0xE3, 0, 0, 0x01, 0x99}},
        {QRect(0, 0, 1, 1), Bytes(16, 0)},
        {QRect(-20, -10, 30, 20), {0xFF, 0xFF, 0xFF, 0xEC, 0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0, 0x09, 0, 0, 0, 0x09}},
    };
    for (Row const& row : rows) {
        factory.SaveLastArea(row.rect);
        EXPECT_EQ(stored(), row.bytes);
        EXPECT_EQ(asPreset(factory.CreateRepeatLastConfiguration())->GetArea().rect, row.rect);
    }
}

TEST_F(PresetsTest, NullRectangleBytesReadBackAsUnavailable)
{
    // The bytes a never-recorded rectangle is kept as.
    std::vector<unsigned char> nullBytes(8, 0x00);
    nullBytes.insert(nullBytes.end(), 8, 0xFF);
    context.settings->bytes[KEY] = nullBytes;
    auto const preset = asPreset(factory.CreateRepeatLastConfiguration());
    EXPECT_FALSE(preset->IsAvailable());
    EXPECT_TRUE(preset->GetArea().rect.isNull());

    context.settings->bytes[KEY] = {0, 0, 0, 0x64, 0, 0, 0, 0x32, 0, 0, 0x02, 0xE3, 0, 0, 0x01, 0x99};
    EXPECT_TRUE(preset->IsAvailable());
    EXPECT_EQ(preset->GetArea().rect, QRect(100, 50, 640, 360));
}

TEST_F(PresetsTest, RepeatLastBecomesAvailableOnAValidSaveAndTellsEachObserverOnce)
{
    auto const repeat = factory.CreateRepeatLastConfiguration();
    auto const main = factory.CreateMainConfiguration();
    auto const hidden = factory.CreateHiddenMainConfiguration();
    auto const capture = factory.CreateMainCapture();
    auto dropped = factory.CreateRepeatLastConfiguration();
    CountingObserver repeatObserver, mainObserver, hiddenObserver, captureObserver, droppedObserver;
    repeat->RegisterEventHandler(&repeatObserver);
    repeat->RegisterEventHandler(&repeatObserver);
    main->RegisterEventHandler(&mainObserver);
    hidden->RegisterEventHandler(&hiddenObserver);
    capture->RegisterEventHandler(&captureObserver);
    dropped->RegisterEventHandler(&droppedObserver);
    dropped.reset();

    for (auto const& preset : {repeat, main, hidden})
        EXPECT_FALSE(preset->IsAvailable()) << preset->GetId();
    EXPECT_TRUE(capture->IsAvailable());

    factory.SaveLastArea(QRect(100, 50, 640, 360));
    for (auto const& preset : {repeat, main, hidden})
        EXPECT_TRUE(preset->IsAvailable()) << preset->GetId();
    EXPECT_EQ(repeatObserver.changes, 1);
    EXPECT_EQ(mainObserver.changes, 1);
    EXPECT_EQ(hiddenObserver.changes, 1);
    EXPECT_EQ(captureObserver.changes, 0);
    EXPECT_EQ(droppedObserver.changes, 0);

    // The same rectangle again: no write, nobody told.
    factory.SaveLastArea(QRect(100, 50, 640, 360));
    EXPECT_EQ(context.settings->writes, 1);
    EXPECT_EQ(repeatObserver.changes, 1);

    // An unregistered observer hears nothing more.
    repeat->UnregisterEventHandler(&repeatObserver);
    factory.SaveLastArea(QRect(0, 0, 10, 10));
    EXPECT_EQ(repeatObserver.changes, 1);
    EXPECT_EQ(mainObserver.changes, 2);
}

TEST_F(PresetsTest, AnEmptySelectionNeverErasesTheStoredRectangle)
{
    factory.SaveLastArea(QRect(100, 50, 640, 360));
    auto const before = stored();
    auto const repeat = factory.CreateRepeatLastConfiguration();
    CountingObserver observer;
    repeat->RegisterEventHandler(&observer);

    for (QRect const& empty : {QRect(), QRect(5, 5, 0, 0), QRect(5, 5, 0, 10), QRect(5, 5, -3, 4)}) {
        factory.SaveLastArea(empty);
        EXPECT_EQ(stored(), before);
    }
    // A capture started while no area is chosen stores nothing either.
    EXPECT_TRUE(factory.CreateMainCapture()->Activate());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(context.settings->writes, 1);
    EXPECT_EQ(observer.changes, 0);
    EXPECT_TRUE(repeat->IsAvailable());
}

TEST_F(PresetsTest, MainAndSilentCapturesStoreTheirAreaOnlyWhenStarted)
{
    context.controller->video->SetUserCaptureSelectedArea(QRect(100, 50, 640, 360));
    for (auto const& create : {&PresetFactory::CreateMainCapture, &PresetFactory::CreateSilentCapture}) {
        context.settings->bytes.clear();
        auto const preset = asPreset((factory.*create)());
        SCOPED_TRACE(preset->GetId());

        handler->result = false;
        EXPECT_FALSE(preset->Activate());
        EXPECT_TRUE(stored().empty());

        handler->result = true;
        EXPECT_TRUE(preset->Activate());
        EXPECT_EQ(
            stored(), std::vector<unsigned char>({0, 0, 0, 0x64, 0, 0, 0, 0x32, 0, 0, 0x02, 0xE3, 0, 0, 0x01, 0x99}));
        EXPECT_EQ(handler->areas.back(), QRect(100, 50, 640, 360));
    }
    // Configuration and fast presets store nothing on activation.
    context.settings->bytes.clear();
    for (auto const& preset : {factory.CreateRepeatLastConfiguration(), factory.CreateFullscreenCapture()})
        EXPECT_TRUE(preset->Activate());
    EXPECT_TRUE(stored().empty());
}

TEST(Preset, ActivationAsksTheHandlerAndReportsToTheCallback)
{
    auto handler = std::make_shared<FakeHandler>();
    Preset preset("Test", {}, handler);
    std::vector<bool> reported;
    preset.SetOnActivateCallback([&reported](bool result) { reported.push_back(result); });

    EXPECT_TRUE(preset.Activate());
    handler->result = false;
    EXPECT_FALSE(preset.Activate());
    EXPECT_EQ(handler->handled, std::vector<std::string>({"Capture-Test", "Capture-Test"}));

    // The preset does not keep its handler; without one it still answers but cannot run.
    handler.reset();
    EXPECT_FALSE(preset.Activate());
    EXPECT_EQ(reported, std::vector<bool>({true, false, false}));
    EXPECT_EQ(preset.GetName(), "Test");
    EXPECT_TRUE(preset.IsAvailable());

    Preset orphan(
        "Orphan", [] { return std::string("Named"); }, nullptr);
    EXPECT_FALSE(orphan.Activate());
    EXPECT_EQ(orphan.GetName(), "Named");
}

TEST(Preset, StaticRectangleReplacesTheStoredOneOnlyWhenValid)
{
    Preset preset("Test", {}, nullptr);
    preset.SetArea(Preset::Area {Preset::Area::SelectRegion | Preset::Area::PromptBeforeSelection, QRect(1, 2, 3, 4)});
    QRect supplied;
    preset.SetStaticRectGetter([&supplied] { return supplied; });

    struct Row
    {
        QRect supplied;
        QRect expected;
    };
    Row const rows[] = {
        {QRect(), QRect(1, 2, 3, 4)},
        {QRect(10, 10, 0, 5), QRect(1, 2, 3, 4)},
        {QRect(10, 10, 1, 1), QRect(10, 10, 1, 1)},
        {QRect(-50, -40, 20, 30), QRect(-50, -40, 20, 30)},
    };
    for (Row const& row : rows) {
        supplied = row.supplied;
        EXPECT_EQ(preset.GetArea().rect, row.expected);
        EXPECT_EQ(preset.GetArea().flags, 6);
    }
}

TEST_F(PresetsTest, FastCaptureSettingsDropTheExtrasButKeepTheUsersVideo)
{
    auto& settings = context.controller->settings;
    settings.area = QRect(3, 4, 50, 60);
    settings.video.frameRate = 24.0;
    settings.audio.uids = {"mic-1", "mic-2"};
    settings.audio.sysEn = false;
    settings.audio.micVol = 0.25;
    settings.webCamera.enabled = true;
    settings.effects.showCursor = false;
    settings.effects.highlightCursor = true;
    settings.effects.highlightClicks = true;
    settings.effects.useClickSounds = true;
    settings.effects.keystrokes = 2;

    for (bool systemAudio : {true, false}) {
        context.systemAudio = systemAudio;
        for (auto const& create : {&PresetFactory::CreateFullscreenCapture, &PresetFactory::CreateRegionCapture}) {
            auto const fast = asPreset((factory.*create)())->GetCaptureSettings();
            SCOPED_TRACE(systemAudio);
            EXPECT_EQ(fast.audio.sysEn, systemAudio);
            EXPECT_TRUE(fast.audio.uids.isEmpty());
            EXPECT_FALSE(fast.webCamera.enabled);
            EXPECT_TRUE(fast.effects.showCursor);
            EXPECT_FALSE(fast.effects.highlightCursor);
            EXPECT_FALSE(fast.effects.highlightClicks);
            EXPECT_FALSE(fast.effects.useClickSounds);
            EXPECT_EQ(fast.effects.keystrokes, 0);
            EXPECT_EQ(fast.area, QRect(3, 4, 50, 60));
            EXPECT_EQ(fast.video.frameRate, 24.0);
            EXPECT_EQ(fast.audio.micVol, 0.25);
        }
    }
    // The user-area captures take the settings as they are; configuration presets the defaults.
    auto const main = asPreset(factory.CreateMainCapture())->GetCaptureSettings();
    EXPECT_EQ(main.audio.uids.size(), 2);
    EXPECT_TRUE(main.webCamera.enabled);
    EXPECT_EQ(main.effects.keystrokes, 2);
    auto const configuration = asPreset(factory.CreateMainConfiguration())->GetCaptureSettings();
    EXPECT_TRUE(configuration.area.isNull());
    EXPECT_TRUE(configuration.audio.uids.isEmpty());
}

TEST(PresetFactoryConstruction, NullHandlerIsRefused)
{
    FakeContext context;
    try {
        PresetFactory factory(nullptr, &context);
        FAIL() << "no exception";
    } catch (std::logic_error const& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("NotNull can not initialized by null"));
    }
}
