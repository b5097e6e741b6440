#include "PreviewProviders.h"

#include "Animation/Item.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Playback/CompositionProviderRegisterRequest.h"
#include "PubSub/Publisher.h"
#include "Settings.h"
#include "Timeline/Clip.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <libVQtUtil/StringConversion.h>

namespace {

class Registrator : public PubSub::Publisher<CompositionProviderRegisterRequest>
{
public:
    Registrator()
        : PubSub::Agent("CompositionProviderCompositionProviderRegistrator")
    { }
};

} // namespace

template <class T>
PreviewProvider<T>::PreviewProvider(
    QObject* parent, std::vector<std::string> const& samples, long long durationMs, SampleOpening opening)
    : CompositionProvider(parent)
{
    for (std::string const& sample : samples) {
        m_paths.push_back(std::make_unique<Types::String>(Vorlix::Util::Utf8ToQString(sample)));
        // The media controller takes the file over with the record.
        auto* file = new Media::File;
        file->path = m_paths.back().get();
        m_record.files.push_back(file);
    }
    m_record.duration = durationMs;
    if (opening == SampleOpening::Now)
        openSamples();
    Registrator().publish(CompositionProviderRegisterRequest(this, false));
}

template <class T> void PreviewProvider<T>::openSamples()
{
    if (!m_opened) {
        handOver(false);
        return;
    }
    Record const* record = preview();
    if (!record->samplesWhenPlayed || !this->knows(record))
        return;
    auto chain = this->change(record);
    chain->samplesWhenPlayed = false;
}

template <class T> void PreviewProvider<T>::openSamplesWhenPlayed()
{
    if (!m_opened)
        handOver(true);
}

template <class T> void PreviewProvider<T>::handOver(bool whenPlayed)
{
    m_opened = true;
    m_record.samplesWhenPlayed = whenPlayed;
    this->doAdd(&m_record, false);
    m_handedOver = this->knows(&m_record);
}

template <class T> PreviewProvider<T>::~PreviewProvider()
{
    // The composition goes with the record: the player must not keep showing it.
    if (inUse && composition())
        setComposition(nullptr);
    if (this->knows(&m_record))
        this->doRemove(&m_record);
    if (!m_handedOver) {
        for (Media::File const* file : m_record.files)
            delete file;
    }
    m_record.files.clear();
}

template <class T> typename PreviewProvider<T>::Record const* PreviewProvider<T>::preview() const
{
    auto const& known = this->knownObjects();
    return known.empty() ? &m_record : known.begin()->first;
}

template <class T> void PreviewProvider<T>::previewChanged(Record const* record, Record const*)
{
    setComposition(record->composition);
    if (record->composition)
        emit restartRequested();
}

template <class T> void PreviewProvider<T>::changeTarget(T const* target)
{
    // A target before the hand-over would go to a new record without the samples.
    if (!m_opened)
        handOver(true);
    // Of the observed record; of a new empty one, added on commit, when there is none.
    auto chain = this->change(nullptr);
    chain->target = target;
}

template class PreviewProvider<Transition::Object>;
template class PreviewProvider<Overlay::Preset>;
template class PreviewProvider<Effect::Object>;
template class PreviewProvider<Import::Object>;
template class PreviewProvider<Animation::TransformationEnvelope>;

TransitionPreviewProvider::TransitionPreviewProvider(QObject* parent, SampleOpening opening)
    : PubSub::Agent("TransitionPreviewProvider")
    , PreviewProvider(
          parent, {Settings::transitionPreviewImageAPath(), Settings::transitionPreviewImageBPath()}, 2000, opening)
{ }

TransitionPreviewProvider::~TransitionPreviewProvider() = default;

void TransitionPreviewProvider::setTarget(Transition::Object const* target)
{
    changeTarget(target);
}

TitlePreviewProvider::TitlePreviewProvider(QObject* parent, SampleOpening opening)
    : PubSub::Agent("TitlePreviewProvider")
    , PreviewProvider(parent, {Settings::titlePreviewImagePath()}, Timeline::Clip::DEFAULT_TITLE_CLIP_DURATION, opening)
{ }

TitlePreviewProvider::~TitlePreviewProvider() = default;

CalloutPreviewProvider::CalloutPreviewProvider(QObject* parent, SampleOpening opening)
    : PubSub::Agent("CalloutPreviewProvider")
    , PreviewProvider(
          parent, {Settings::calloutPreviewImagePath()}, Timeline::Clip::DEFAULT_CALLOUT_CLIP_DURATION, opening)
{ }

CalloutPreviewProvider::~CalloutPreviewProvider() = default;

EffectPreviewProvider::EffectPreviewProvider(QObject* parent, SampleOpening opening)
    : PubSub::Agent("EffectPreviewProvider")
    , PreviewProvider(parent, {Settings::effectPreviewImagePath()}, 4000, opening)
{ }

EffectPreviewProvider::~EffectPreviewProvider() = default;

void EffectPreviewProvider::setTarget(Effect::Object const* target)
{
    changeTarget(target);
}

ImportPreviewProvider::ImportPreviewProvider(QObject* parent, SampleOpening opening)
    : PubSub::Agent("ImportPreviewProvider")
    , PreviewProvider(parent, {Settings::audioPreviewImagePath()}, 4000, opening)
{ }

ImportPreviewProvider::~ImportPreviewProvider() = default;

PanZoomPreviewProvider::PanZoomPreviewProvider(QObject* parent, SampleOpening opening)
    : PubSub::Agent("PanZoomPreviewProvider")
    , PreviewProvider(parent, {Settings::panZoomPreviewImagePath()}, 2000, opening)
{ }

PanZoomPreviewProvider::~PanZoomPreviewProvider() = default;

void PanZoomPreviewProvider::setTarget(Animation::TransformationEnvelope const* target)
{
    changeTarget(target);
}
