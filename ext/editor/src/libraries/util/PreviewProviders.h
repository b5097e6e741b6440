#pragma once

#include "CompositionProvider.h"
#include "Preview/View.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Types {
class String;
}

// A provider that lends the player a sample composition of the catalogue item the user browses. It
// keeps one preview record in the model; the preview controller builds the record's composition
// from its sample pictures, duration and target, and the provider plays it from its start whenever
// it comes back.
// When the sample files start to open: at once, or when openSamples() is called (the main window opens
// its catalogues' samples after its first paint, which shows none of them).
enum class SampleOpening { Now, Later };

template <class T> class PreviewProvider : public CompositionProvider, public virtual Preview::View<T>
{
public:
    using Record = Preview::Object<T>;

    PreviewProvider(QObject* parent, std::vector<std::string> const& samples, long long durationMs,
        SampleOpening opening = SampleOpening::Now);
    ~PreviewProvider() override;

    // Hands the record with its sample files to the preview side, once, and has the samples open now.
    void openSamples();
    // Hands the record over, once; its samples open when the preview first plays (or openSamples()).
    void openSamplesWhenPlayed();

    // The preview record that the workspace's pages change the target of.
    Record const* preview() const;

protected:
    using Preview::View<T>::previewChanged;
    void previewChanged(Record const* record, Record const* previous) override;
    void changeTarget(T const* target);

private:
    void handOver(bool whenPlayed);

    Record m_record;
    std::deque<std::unique_ptr<Types::String>> m_paths;
    // Whether the preview side took the record, and with it the sample files.
    bool m_handedOver = false;
    bool m_opened = false;
};

extern template class PreviewProvider<Transition::Object>;
extern template class PreviewProvider<Overlay::Preset>;
extern template class PreviewProvider<Effect::Object>;
extern template class PreviewProvider<Import::Object>;
extern template class PreviewProvider<Animation::TransformationEnvelope>;

class TransitionPreviewProvider : public PreviewProvider<Transition::Object>
{
    Q_OBJECT
public:
    explicit TransitionPreviewProvider(QObject* parent, SampleOpening opening = SampleOpening::Now);
    ~TransitionPreviewProvider() override;
    void setTarget(Transition::Object const* target);
};

class TitlePreviewProvider : public PreviewProvider<Overlay::Preset>
{
    Q_OBJECT
public:
    explicit TitlePreviewProvider(QObject* parent, SampleOpening opening = SampleOpening::Now);
    ~TitlePreviewProvider() override;
};

// Callouts and stickers.
class CalloutPreviewProvider : public PreviewProvider<Overlay::Preset>
{
    Q_OBJECT
public:
    explicit CalloutPreviewProvider(QObject* parent, SampleOpening opening = SampleOpening::Now);
    ~CalloutPreviewProvider() override;
};

class EffectPreviewProvider : public PreviewProvider<Effect::Object>
{
    Q_OBJECT
public:
    explicit EffectPreviewProvider(QObject* parent, SampleOpening opening = SampleOpening::Now);
    ~EffectPreviewProvider() override;
    void setTarget(Effect::Object const* target);
};

class ImportPreviewProvider : public PreviewProvider<Import::Object>
{
    Q_OBJECT
public:
    explicit ImportPreviewProvider(QObject* parent, SampleOpening opening = SampleOpening::Now);
    ~ImportPreviewProvider() override;
};

// The pan-and-zoom tool's previews of its presets.
class PanZoomPreviewProvider : public PreviewProvider<Animation::TransformationEnvelope>
{
    Q_OBJECT
public:
    explicit PanZoomPreviewProvider(QObject* parent, SampleOpening opening = SampleOpening::Now);
    ~PanZoomPreviewProvider() override;
    void setTarget(Animation::TransformationEnvelope const* target);
};
