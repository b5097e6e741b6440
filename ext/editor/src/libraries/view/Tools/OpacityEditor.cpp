#include "Tools/OpacityEditor.h"

#include "Effect/Opacity.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QSlider>

#include <algorithm>
#include <optional>

namespace {

Effect::Opacity const* opacityEffect(Timeline::Clip const* clip)
{
    auto const found = std::find_if(clip->effects.begin(), clip->effects.end(),
        [](Effect::Object const* effect) { return effect && effect->id == Effect::Opacity::TYPE_ID; });
    return found != clip->effects.end() ? dynamic_cast<Effect::Opacity const*>(*found) : nullptr;
}

} // namespace

OpacityEditor::OpacityEditor(QSlider* slider, Editor::Object const* editor, QObject* parent)
    : AbstractPropertyEditor(editor, parent)
    , m_slider(slider)
{
    connect(m_slider, &QSlider::valueChanged, this, &OpacityEditor::scheduleApplyRequested);
    reset();
}

int OpacityEditor::opacityOf(Timeline::Clip const* clip)
{
    Effect::Opacity const* effect = opacityEffect(clip);
    return effect ? int(roundHalfUp(effect->opacity * 100)) : 100;
}

void OpacityEditor::setClips(ClipSet const& clips)
{
    ClipSet kept;
    for (Timeline::Clip const* clip : clips) {
        if (clip->type == Timeline::Clip::VideoClip && onTrack(clip, TrackTypes::OverlayVideo))
            kept.insert(clip);
    }
    keep(std::move(kept));
}

void OpacityEditor::load()
{
    std::optional<int> common;
    bool agree = true;
    Timeline::Clip const* first = nullptr;
    for (Timeline::Clip const* clip : clips()) {
        if (!timingOf(clip))
            continue;
        if (!first)
            first = clip;
        int const percent = opacityOf(clip);
        if (!common)
            common = percent;
        else if (*common != percent)
            agree = false;
    }
    m_slider->setEnabled(first && !timeline()->isDisabledByTrack(first));
    if (validateCache())
        return;
    m_shown = agree && common ? *common : 100;
    m_slider->setValue(m_shown);
}

void OpacityEditor::apply()
{
    Timeline::View* view = agent();
    if (!view)
        return;
    double const opacity = m_slider->value() / 100.0;
    auto* clipView = static_cast<Message::View<Timeline::Clip>*>(view);
    for (Timeline::Clip const* clip : clips()) {
        if (!timingOf(clip))
            continue;
        m_shown = m_slider->value();
        // A clip that already has this opacity reads back as the applied percent: it is left as it is.
        Effect::Opacity const* existing = opacityEffect(clip);
        if (existing && fuzzyEqual(existing->opacity, opacity))
            continue;
        auto chain = clipView->change(clip);
        chain->effects.push_back(new Effect::Opacity(opacity));
    }
}

void OpacityEditor::reset()
{
    m_shown = 100;
    m_slider->setValue(100);
    m_slider->setEnabled(false);
}

bool OpacityEditor::validateCache() const
{
    for (Timeline::Clip const* clip : clips()) {
        if (timingOf(clip) && opacityOf(clip) == m_shown)
            return true;
    }
    return false;
}
