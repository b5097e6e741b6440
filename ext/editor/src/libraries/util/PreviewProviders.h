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
template <class T> class PreviewProvider : public CompositionProvider, public virtual Preview::View<T>
{
public:
    using Record = Preview::Object<T>;

    PreviewProvider(QObject* parent, std::vector<std::string> const& samples, long long durationMs);
    ~PreviewProvider() override;

    // The preview record that the workspace's pages change the target of.
    Record const* preview() const;

protected:
    using Preview::View<T>::previewChanged;
    void previewChanged(Record const* record, Record const* previous) override;
    void changeTarget(T const* target);

private:
    Record m_record;
    std::deque<std::unique_ptr<Types::String>> m_paths;
    // Whether the preview side took the record, and with it the sample files.
    bool m_handedOver = false;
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
    explicit TransitionPreviewProvider(QObject* parent);
    ~TransitionPreviewProvider() override;
    void setTarget(Transition::Object const* target);
};

class TitlePreviewProvider : public PreviewProvider<Overlay::Preset>
{
    Q_OBJECT
public:
    explicit TitlePreviewProvider(QObject* parent);
    ~TitlePreviewProvider() override;
};

// Callouts and stickers.
class CalloutPreviewProvider : public PreviewProvider<Overlay::Preset>
{
    Q_OBJECT
public:
    explicit CalloutPreviewProvider(QObject* parent);
    ~CalloutPreviewProvider() override;
};

class EffectPreviewProvider : public PreviewProvider<Effect::Object>
{
    Q_OBJECT
public:
    explicit EffectPreviewProvider(QObject* parent);
    ~EffectPreviewProvider() override;
    void setTarget(Effect::Object const* target);
};

class ImportPreviewProvider : public PreviewProvider<Import::Object>
{
    Q_OBJECT
public:
    explicit ImportPreviewProvider(QObject* parent);
    ~ImportPreviewProvider() override;
};

// The pan-and-zoom tool's previews of its presets.
class PanZoomPreviewProvider : public PreviewProvider<Animation::TransformationEnvelope>
{
    Q_OBJECT
public:
    explicit PanZoomPreviewProvider(QObject* parent);
    ~PanZoomPreviewProvider() override;
    void setTarget(Animation::TransformationEnvelope const* target);
};
