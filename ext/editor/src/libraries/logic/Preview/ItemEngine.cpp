#include "Preview/ItemEngine.h"

#include "Animation/ItemTypes.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Media/OverlaySource.h"
#include "Overlay/Preset.h"
#include "Transition/Object.h"

namespace Preview {

using OverlayLinks = Connection::View<Composition::Range, Media::OverlaySource>;
using TransitionLinks = Connection::View<Composition::Range, Transition::Object>;

namespace {

// Adds the transition range between the two sample ranges and links it to the transition.
class TransitionConnector : public AbstractConnector,
                            public Composition::View,
                            public Connection::View<Composition::Range, Transition::Object>
{
public:
    TransitionConnector(
        Composition::Range const* first, Composition::Range const* last, Transition::Object const* transition)
        : PubSub::Agent("PreviewController")
        , m_first(first)
        , m_last(last)
        , m_transition(transition)
    { }

    ~TransitionConnector() override
    {
        if (!m_range)
            return;
        TransitionLinks::removeConnection(m_range.get(), m_transition);
        Composition::Object const* composition = m_range->parent;
        if (composition && CompositionView::knows(composition)) {
            auto chain = CompositionView::change(composition);
            chain->ranges.erase(m_range.get());
        }
        RangeView::doRemove(m_range.get());
        if (composition)
            CompositionView::forget(composition);
    }

    void connect() override
    {
        if (!m_first || !m_last || !m_transition || m_range)
            return;
        m_range = std::make_unique<Composition::Range>();
        m_range->parent = m_first->parent;
        m_range->from = m_last->from;
        m_range->to = m_first->to;
        m_range->level = 0;
        m_range->zValue = 0;
        m_range->enabled = true;
        RangeView::doAdd(m_range.get(), true);
        if (Composition::Object const* composition = m_range->parent) {
            CompositionView::observe(composition);
            auto chain = CompositionView::change(composition);
            chain->ranges.insert(m_range.get());
        }
        TransitionLinks::addConnection(m_range.get(), m_transition);
    }

private:
    Composition::Range const* m_first;
    Composition::Range const* m_last;
    Transition::Object const* m_transition;
    std::unique_ptr<Composition::Range> m_range;
};

// Links the range to an overlay source of its own that shows the preset.
class OverlayConnector : public AbstractConnector, public Connection::View<Composition::Range, Media::OverlaySource>
{
public:
    OverlayConnector(Composition::Range const* range, Overlay::Preset const* preset)
        : PubSub::Agent("PreviewController")
        , m_range(range)
    {
        m_source.overlay = preset;
        m_source.moveEnvelope = nullptr;
        m_source.sourcePosition = 0;
        m_source.sourceDuration = 0;
    }

    ~OverlayConnector() override
    {
        if (m_connected)
            OverlayLinks::removeConnection(m_range, &m_source);
    }

    void connect() override
    {
        if (!m_range || m_connected)
            return;
        OverlayLinks::addConnection(m_range, &m_source);
        m_connected = true;
    }

private:
    Composition::Range const* m_range;
    Media::OverlaySource m_source;
    bool m_connected = false;
};

} // namespace

template <class T>
ItemEngine<T>::ItemEngine(Controller<T>& controller)
    : PubSub::Agent("PreviewController")
    , controller(controller)
{ }

template <class T> ItemEngine<T>::~ItemEngine()
{
    if (record && Preview::View<T>::knows(record))
        Preview::View<T>::doRemove(record);
    record = nullptr;
    teardown();
}

template <class T> void ItemEngine<T>::init(PreviewType* owned)
{
    record = owned;
    MediaProvider::init(owned->files);
    if (!owned->samplesWhenPlayed || owned->target)
        openFiles(owned->files);
    owned->composition = composition();
    // No item yet: the first one comes with the first change.
    Preview::View<T>::doAdd(owned, true);
}

template <class T> bool ItemEngine<T>::isCompositionValid() const
{
    if (!record || record->files.empty())
        return false;
    for (Media::File const* file : record->files) {
        if (!file || !file->isOpened)
            return false;
    }
    Composition::Object const* built = composition();
    return built && built->ranges.size() >= record->files.size() + 1;
}

template <class T> void ItemEngine<T>::changeRequested(PreviewType* stored, PreviewType* edited)
{
    if (edited->target || !edited->samplesWhenPlayed)
        openFiles(edited->files);
    if (edited->target && isCompositionValid()) {
        processChanges(edited);
        edited->composition = composition();
    } else {
        edited->composition = nullptr;
    }
    Preview::View<T>::changeRequested(stored, edited);
}

template <class T> void ItemEngine<T>::fileOpened(Media::File const* file)
{
    MediaProvider::fileOpened(file);
    // A target asked for while the samples opened plays once the last one has.
    if (!record || !record->target || record->composition || !isCompositionValid())
        return;
    processChanges(record);
    auto chain = Preview::View<T>::change(record);
    chain->composition = composition();
}

template <class T> void ItemEngine<T>::removeRequested(PreviewType* stored)
{
    controller.dropEngine(stored);
    Preview::View<T>::removeRequested(stored);
    record = nullptr;
    teardown();
}

template <class T> long long ItemEngine<T>::duration() const
{
    return record ? record->duration : 0;
}

template <class T> void ItemEngine<T>::mapSourceRange(Media::File const*, long long& from, long long& to) const
{
    from = 0;
    to = duration();
}

template <class T> void ItemEngine<T>::mapDestRange(Media::File const*, long long& from, long long& to) const
{
    from = 0;
    to = duration();
}

template <class T> Composition::Range const* ItemEngine<T>::firstRange(PreviewType const* edited) const
{
    if (edited->files.empty())
        return nullptr;
    QList<Composition::Range const*> const ranges = fileRanges(edited->files.front());
    return ranges.isEmpty() ? nullptr : ranges.front();
}

// Transitions: the first clip ends 40 ms after the second starts.
template <>
void ItemEngine<Transition::Object>::mapSourceRange(Media::File const*, long long& from, long long& to) const
{
    from = 0;
    to = duration() - 40;
}

template <>
void ItemEngine<Transition::Object>::mapDestRange(Media::File const* file, long long& from, long long& to) const
{
    bool const first = record && !record->files.empty() && record->files.front() == file;
    from = first ? 0 : 40;
    to = first ? duration() - 40 : duration();
}

template <> void ItemEngine<Effect::Object>::processChanges(PreviewType* edited)
{
    Media::Source<Media::Video>* source = videoSourceOf(firstRange(edited));
    if (!source)
        return;
    source->effects = {edited->target};
    reconnect();
}

template <> void ItemEngine<Animation::TransformationEnvelope>::processChanges(PreviewType* edited)
{
    Media::Source<Media::Video>* source = videoSourceOf(firstRange(edited));
    if (!source)
        return;
    source->cropEnvelope = edited->target;
    reconnect();
}

template <> void ItemEngine<Overlay::Preset>::processChanges(PreviewType* edited)
{
    if (edited->files.empty())
        return;
    setConnector(std::make_unique<OverlayConnector>(firstRange(edited), edited->target));
}

template <> void ItemEngine<Transition::Object>::processChanges(PreviewType* edited)
{
    if (edited->files.empty())
        return;
    QList<Composition::Range const*> const firsts = fileRanges(edited->files.front());
    QList<Composition::Range const*> const lasts = fileRanges(edited->files.back());
    Composition::Range const* first = firsts.isEmpty() ? nullptr : firsts.front();
    Composition::Range const* last = lasts.isEmpty() ? nullptr : lasts.front();
    if (first) {
        auto chain = RangeView::change(first);
        chain->zValue = 0;
    }
    if (last) {
        auto chain = RangeView::change(last);
        chain->zValue = 1;
    }
    setConnector(std::make_unique<TransitionConnector>(first, last, edited->target));
}

template class ItemEngine<Effect::Object>;
template class ItemEngine<Overlay::Preset>;
template class ItemEngine<Transition::Object>;
template class ItemEngine<Animation::TransformationEnvelope>;

} // namespace Preview
