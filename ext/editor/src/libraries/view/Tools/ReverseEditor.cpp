#include "Tools/ReverseEditor.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Timeline/Clip.h"
#include "Timeline/Edit.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QCheckBox>

#include <vector>

namespace {

// The keys mirrored over the clip's length: a key at p goes to 1 - p with its value.
template <class Envelope> Envelope const* reversedCopy(Envelope const& envelope)
{
    auto* reversed = new Envelope;
    for (auto const& key : envelope.keyValues)
        reversed->addKeyValue(typename Envelope::Key(1.0 - key.step, key.value));
    return reversed;
}

} // namespace

ReverseEditor::ReverseEditor(QCheckBox* box, Editor::Object const* editor, QObject* parent)
    : AbstractPropertyEditor(editor, parent)
    , m_box(box)
{
    connect(m_box, &QCheckBox::stateChanged, this, [this](int state) {
        // Once the user picked a side, the mixed state of a load is no longer offered.
        if (state != Qt::PartiallyChecked)
            m_box->setTristate(false);
        emit scheduleApplyRequested();
    });
    reset();
}

void ReverseEditor::setClips(ClipSet const& clips)
{
    ClipSet kept;
    auto const sounds = linkedAudio();
    auto const soundOf = [&sounds](Timeline::Clip const* clip) {
        auto const found = sounds.find(clip);
        return found != sounds.end() ? found->second : nullptr;
    };
    for (Timeline::Clip const* clip : clips) {
        if (!timingOf(clip))
            continue;
        if (clip->type == Timeline::Clip::AudioClip && onTrack(clip, TrackTypes::VideoAudio)) {
            if (Timeline::Clip const* master = masterOf(clip))
                kept.insert(master);
            continue;
        }
        if (clip->type == Timeline::Clip::AudioClip
            || (clip->type == Timeline::Clip::VideoClip && !clip->unlimitedDuration))
            kept.insert(clip);
        if (Timeline::Clip const* sound = soundOf(clip))
            kept.insert(sound);
    }
    keep(std::move(kept));
}

void ReverseEditor::load()
{
    int reversed = 0, total = 0;
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (!timing)
            continue;
        ++total;
        reversed += timing->reversed ? 1 : 0;
    }
    bool const mixed = reversed != 0 && reversed != total;
    m_box->setTristate(mixed);
    m_box->setCheckState(mixed ? Qt::PartiallyChecked : reversed != 0 ? Qt::Checked : Qt::Unchecked);
    m_box->setEnabled(!clips().empty());
}

void ReverseEditor::apply()
{
    Timeline::View* view = agent();
    Timeline::Object const* before = timeline();
    if (!view || !before)
        return;
    Qt::CheckState const state = m_box->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    bool const wanted = state == Qt::Checked;
    auto* clipView = static_cast<Message::View<Timeline::Clip>*>(view);
    std::vector<Timeline::Clip const*> turned;
    {
        Timeline::Edit edit = view->timelineEdit(before);
        for (Timeline::Clip const* clip : clips()) {
            Timeline::ClipTiming const* timing = timingOf(clip);
            Timeline::ClipTiming const* edited = edit.timing(clip);
            if (!timing || !edited || timing->reversed == wanted)
                continue;
            Timeline::ClipTiming t = *edited;
            t.sourcePosition = t.sourceDuration - (t.duration + t.sourcePosition);
            t.reversed = !t.reversed;
            edit.setTiming(clip, t);
            turned.push_back(clip);
        }
    }
    // Each edit commits on its own; the envelopes follow the committed timings, so neither edit starts from a
    // copy the other made stale.
    for (Timeline::Clip const* clip : turned) {
        if (!clip->volumeEnvelope && !clip->cropEnvelope && !clip->moveEnvelope)
            continue;
        auto chain = clipView->change(clip);
        if (clip->volumeEnvelope)
            chain->volumeEnvelope = reversedCopy(*clip->volumeEnvelope);
        if (clip->cropEnvelope)
            chain->cropEnvelope = reversedCopy(*clip->cropEnvelope);
        if (clip->moveEnvelope)
            chain->moveEnvelope = reversedCopy(*clip->moveEnvelope);
    }
}

void ReverseEditor::reset()
{
    m_box->setTristate(false);
    m_box->setCheckState(Qt::Unchecked);
    m_box->setEnabled(false);
}
