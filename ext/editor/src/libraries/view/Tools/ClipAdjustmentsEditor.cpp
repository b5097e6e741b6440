#include "Tools/ClipAdjustmentsEditor.h"

#include "Effect/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Translation/Translator.h"
#include "Types/String.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The layouts of two-track clips are not adjustments the user took.
constexpr uint32_t kLayoutEffect = 32769;

QString translated(char const* text)
{
    return QCoreApplication::translate("ClipAdjustmentsEditor", text);
}

} // namespace

QStringList ClipAdjustmentsEditor::adjustments(Timeline::Clip const* clip)
{
    QStringList texts;
    if (!clip)
        return texts;
    for (Effect::Object const* effect : clip->effects) {
        if (effect && effect->uniqueId != kLayoutEffect)
            texts << QString(Translator::translate(effect->tag));
    }
    Timeline::ClipTiming const* timing = nullptr;
    if (clip->timeline) {
        auto const found = clip->timeline->clips.find(clip);
        if (found != clip->timeline->clips.end())
            timing = &found->second;
    }
    if (!clip->unlimitedDuration && timing && timing->sourceDuration != 0) {
        double const speed = double(clip->sourceDuration) / double(timing->sourceDuration);
        if (std::abs(speed - 1) * 1e12 > std::min(std::abs(speed), 1.0))
            texts << translated("Speed: %1").arg(speed, 0, 'f', 2);
    }
    if (clip->stabilization && clip->type == Timeline::Clip::VideoClip)
        texts << translated("Stabilization");
    if (clip->volumeNormalize)
        texts << translated("Normalization");
    if (timing && timing->reversed)
        texts << translated("Reversed");
    return texts;
}

ClipAdjustmentsEditor* ClipAdjustmentsEditor::showAdjustments(Timeline::Clip const* clip, QPoint position)
{
    auto* popup = new ClipAdjustmentsEditor(clip);
    popup->show();
    popup->move(position);
    return popup;
}

ClipAdjustmentsEditor::ClipAdjustmentsEditor(Timeline::Clip const* clip)
    : PubSub::Agent("ClipAdjustmentsEditor")
    , QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , m_clip(clip)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("ClipAdjustmentsEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(227, 140);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(QStringLiteral("effectList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list);
    if (clip)
        clipObserve(clip);
    fillList();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

ClipAdjustmentsEditor::~ClipAdjustmentsEditor() = default;

void ClipAdjustmentsEditor::fillList()
{
    m_list->clear();
    m_list->addItems(adjustments(m_clip));
}

void ClipAdjustmentsEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        fillList();
    QWidget::changeEvent(event);
}

void ClipAdjustmentsEditor::clipRemoved(Timeline::Clip const* clip)
{
    if (clip == m_clip) {
        m_clip = nullptr;
        close();
    }
}
