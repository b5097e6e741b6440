#pragma once

#include "Preview/Controller.h"
#include "Preview/MediaProvider.h"
#include "Preview/View.h"

namespace Preview {

// Owns one preview record of a catalogue item and applies the record's target to its composition.
template <class T> class ItemEngine : public Preview::View<T>, public MediaProvider
{
public:
    using PreviewType = Preview::Object<T>;

    explicit ItemEngine(Controller<T>& controller);
    ~ItemEngine() override;

    void init(PreviewType* record);
    bool isCompositionValid() const;
    void processChanges(PreviewType* edited);

protected:
    void addRequested(PreviewType*) override { }
    void changeRequested(PreviewType* record, PreviewType* edited) override;
    void removeRequested(PreviewType* record) override;
    void fileOpened(Media::File const* file) override;

    void mapSourceRange(Media::File const* file, long long& from, long long& to) const override;
    void mapDestRange(Media::File const* file, long long& from, long long& to) const override;
    long long duration() const override;

private:
    // The first range of the first sample file, or none.
    Composition::Range const* firstRange(PreviewType const* edited) const;

    Controller<T>& controller;
    PreviewType* record = nullptr;
};

template <>
void ItemEngine<Transition::Object>::mapSourceRange(Media::File const* file, long long& from, long long& to) const;
template <>
void ItemEngine<Transition::Object>::mapDestRange(Media::File const* file, long long& from, long long& to) const;
template <> void ItemEngine<Effect::Object>::processChanges(PreviewType* edited);
template <> void ItemEngine<Animation::TransformationEnvelope>::processChanges(PreviewType* edited);
template <> void ItemEngine<Overlay::Preset>::processChanges(PreviewType* edited);
template <> void ItemEngine<Transition::Object>::processChanges(PreviewType* edited);

extern template class ItemEngine<Effect::Object>;
extern template class ItemEngine<Overlay::Preset>;
extern template class ItemEngine<Transition::Object>;
extern template class ItemEngine<Animation::TransformationEnvelope>;

} // namespace Preview
