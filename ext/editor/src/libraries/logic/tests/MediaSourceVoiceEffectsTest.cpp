#include "Effect/Object.h"
#include "Effect/SettingsRequester.h"
#include "Media/Audio.h"
#include "Media/Source.h"
#include "MediaSource/SourceController.h"
#include "MediaSource/StreamBuilder.h"

#include <libSettings/SettingsAudio.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IClipStreams.h>
#include <mediahub/MediaFile.h>
#include <procbase/ImplNames.h>
#include <testsupport/TestMedia.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

namespace Proc = Vorlix::Proc;
namespace Conf = Vorlix::Conf;
using Klipwerk::Test::TestMedia;
using Vorlix::RefPtr;
using AudioBuilder = Media::StreamBuilder<Media::Audio, Proc::IStreamAudio, Conf::SampleInfo>;

RefPtr<Proc::IStreamAudio> tone()
{
    const QString path = TestMedia::generate("voice-effects-tone.wav",
        QStringList {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1", "-c:a", "pcm_s16le"});
    RefPtr<Proc::IStreamReader> reader = Proc::OpenMediaFile(path.toStdString());
    return Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
}

// A sound effect realised as a filter of its own.
class FilterEffect : public Effect::Object
{
public:
    int impl() const override { return 1; }
};

// Answers every effect with a copy of one record and an implementation name.
class OneAnswerCatalogue : public PubSub::Subscriber<Effect::Details::SettingsRequest>,
                           public PubSub::Publisher<Effect::Details::SettingsNotification>
{
public:
    OneAnswerCatalogue(const Proc::Settings& settings, std::string implName)
        : PubSub::Agent("OneAnswerCatalogue")
        , m_settings(settings.Clone())
        , m_implName(std::move(implName))
    {
        subscribeAll(typeid(Effect::Object).name());
    }
    void notify(Effect::Details::SettingsRequest const& request) override
    {
        publish(Effect::Details::SettingsNotification(request.object, m_settings->Clone().release(), m_implName));
    }

private:
    std::unique_ptr<Proc::Settings> m_settings;
    std::string m_implName;
};

} // namespace

TEST(MediaSourceVoiceEffectsTest, FilterEffectsRunOnTheImplementationTheirAnswerNames)
{
    Proc::SettingsAudioEcho echo;
    echo.AddEcho(300, 0.5);
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Proc::Settings>()> settings;
        std::string implName;
        unsigned filter; // 0: the build fails
    } const cases[] = {
        {"echo on the filter library", [&] { return echo.Clone(); }, Proc::ImplNames::FFMPEG,
            Proc::SettingsAudioEcho::CLASS_ID},
        {"noise suppression on the speech preprocessor", [] { return Proc::SettingsAudioNoiseSuppress(-29).Clone(); },
            Proc::ImplNames::SPEEX, Proc::SettingsAudioNoiseSuppress::CLASS_ID},
        {"an implementation the media layer lacks", [&] { return echo.Clone(); }, "no such implementation", 0},
    };
    Media::SourceController const controller;
    for (Case const& c : cases) {
        OneAnswerCatalogue const catalogue(*c.settings(), c.implName);
        FilterEffect effect;
        Media::Source<Media::Audio> source;
        source.to = 1000;
        source.effects = {&effect};
        Media::Audio output;
        RefPtr<Proc::IStreamAudio> stream;
        try {
            AudioBuilder const builder(&source, tone(), Conf::SampleInfo(), 1000000, &output);
            stream = builder.result;
        } catch (std::exception const&) { }
        if (!c.filter) {
            EXPECT_FALSE(stream) << c.what;
            continue;
        }
        ASSERT_TRUE(stream) << c.what;
        auto const* link = dynamic_cast<Proc::IFilterLink const*>(stream.get());
        ASSERT_TRUE(link) << c.what;
        EXPECT_EQ(link->GetFilterClassId(), c.filter) << c.what;
        EXPECT_TRUE(stream->Read()) << c.what;
    }
}
