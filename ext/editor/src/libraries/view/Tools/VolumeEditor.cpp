#include "Tools/VolumeEditor.h"

#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QAbstractButton>
#include <QEvent>
#include <QSlider>

VolumeEditor::VolumeEditor(
    QSlider* slider, QAbstractButton* mute, QAbstractButton* normalize, Editor::Object const* editor, QObject* parent)
    : AbstractPropertyEditor(editor, parent)
    , m_slider(slider)
    , m_mute(mute)
    , m_normalize(normalize)
{
    connect(m_slider, &QSlider::valueChanged, this, &VolumeEditor::scheduleApplyRequested);
    connect(m_mute, &QAbstractButton::toggled, this, &VolumeEditor::scheduleApplyRequested);
    connect(m_normalize, &QAbstractButton::toggled, this, &VolumeEditor::scheduleApplyRequested);
    connect(m_mute, &QAbstractButton::toggled, this, &VolumeEditor::muteToggled);
    reset();
    retranslate();
}

VolumeEditor::~VolumeEditor() = default;

void VolumeEditor::setClips(ClipSet const& clips)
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
        if (clip->type == Timeline::Clip::AudioClip) {
            kept.insert(clip);
        } else if (onTrack(clip, TrackTypes::MainVideo) || onTrack(clip, TrackTypes::OverlayVideo)) {
            if (Timeline::Clip const* sound = soundOf(clip))
                kept.insert(sound);
        }
    }
    keep(std::move(kept));
}

void VolumeEditor::load()
{
    if (clips().empty() || validateCache())
        return;
    Timeline::Object const* owner = timeline();
    Timeline::Clip const* first = nullptr;
    bool sameVolume = true, sameEnabled = true, sameNormalize = true;
    for (Timeline::Clip const* clip : clips()) {
        if (!timingOf(clip))
            continue;
        if (!first) {
            first = clip;
            continue;
        }
        sameVolume = sameVolume && clip->volume == first->volume;
        sameEnabled = sameEnabled && clip->enabled == first->enabled;
        sameNormalize = sameNormalize && clip->volumeNormalize == first->volumeNormalize;
    }
    if (!first)
        return;
    auto record = std::make_unique<Record>();
    record->volume = sameVolume ? first->volume : 100;
    record->muted = sameEnabled && !first->enabled;
    record->normalize = sameNormalize && first->volumeNormalize;
    record->disabledByTrack = owner->isDisabledByTrack(first);
    m_shown = std::move(record);

    bool const editable = !m_shown->disabledByTrack && !m_shown->muted;
    m_mute->setEnabled(!m_shown->disabledByTrack);
    m_slider->setEnabled(editable);
    m_normalize->setEnabled(editable);
    m_mute->setChecked(m_shown->muted);
    m_slider->setValue(m_shown->volume);
    m_normalize->setChecked(m_shown->normalize);
}

void VolumeEditor::apply()
{
    Timeline::View* view = agent();
    if (!view)
        return;
    auto record = std::make_unique<Record>();
    record->volume = m_slider->value();
    record->muted = m_mute->isChecked();
    record->normalize = m_normalize->isChecked();
    record->disabledByTrack = m_shown && m_shown->disabledByTrack;
    m_shown = std::move(record);
    auto* clipView = static_cast<Message::View<Timeline::Clip>*>(view);
    for (Timeline::Clip const* clip : clips()) {
        if (!timingOf(clip))
            continue;
        auto chain = clipView->change(clip);
        chain->volume = m_shown->volume;
        chain->volumeNormalize = m_shown->normalize;
        chain->enabled = !m_shown->muted;
    }
}

void VolumeEditor::reset()
{
    m_shown.reset();
    m_slider->setValue(100);
    m_mute->setChecked(false);
    m_slider->setEnabled(false);
    m_mute->setEnabled(false);
    m_normalize->setEnabled(false);
    m_normalize->setChecked(false);
}

bool VolumeEditor::validateCache() const
{
    if (!m_shown)
        return false;
    Timeline::Object const* owner = timeline();
    for (Timeline::Clip const* clip : clips()) {
        if (!timingOf(clip))
            continue;
        if (clip->volume == m_shown->volume && clip->volumeNormalize == m_shown->normalize
            && clip->enabled == !m_shown->muted && owner->isDisabledByTrack(clip) == m_shown->disabledByTrack)
            return true;
    }
    return false;
}

void VolumeEditor::retranslate()
{
    m_mute->setToolTip(m_mute->isChecked() ? tr("Unmute clip") : tr("Mute clip"));
}

bool VolumeEditor::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return AbstractPropertyEditor::event(event);
}

void VolumeEditor::muteToggled(bool checked)
{
    bool const editable = !checked && !(m_shown && m_shown->disabledByTrack);
    m_slider->setEnabled(editable);
    m_normalize->setEnabled(editable);
    retranslate();
}
