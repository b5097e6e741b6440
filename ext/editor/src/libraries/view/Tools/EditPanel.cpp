#include "Tools/EditPanel.h"

#include "ui_EditPanel.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Transpose.h"
#include "Selection/Set.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Tools/TakenEffects.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <map>

namespace {

namespace Configuration {
// The buttons shown, in order; "|" is a separator.
QStringList const buttonsIds = {QStringLiteral("undo"), QStringLiteral("redo"), QStringLiteral("delete"),
    QStringLiteral("|"), QStringLiteral("split"), QStringLiteral("rotate"), QStringLiteral("crop"),
    QStringLiteral("colorBalance"), QStringLiteral("slideShow"), QStringLiteral("edit"), QStringLiteral("audioEdit"),
    QStringLiteral("|"), QStringLiteral("screenRecord"), QStringLiteral("voiceOver"), QStringLiteral("videoRecord")};
} // namespace Configuration

char const* const kId = "id";
char const* const kStyleHint = "styleHint";

QAbstractButton* buttonOf(QWidget const* root, QString const& id)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->property(kId).toString() == id)
            return button;
    }
    return nullptr;
}

// The style sheet reads the hint only when the widget is polished again.
void restyle(QWidget* widget, QString const& hint)
{
    QStyle* style = widget->style();
    style->unpolish(widget);
    widget->setProperty(kStyleHint, hint);
    style->polish(widget);
}

// Puts the listed buttons first, in the list's order, with a spacer widget for each separator; buttons the
// list does not name follow them.
void arrange(QWidget* frame, QList<QWidget*>& widgets, QStringList const& ids)
{
    for (auto id = ids.crbegin(); id != ids.crend(); ++id) {
        if (*id == QLatin1String("|")) {
            auto* separator = new QWidget(frame);
            separator->setProperty(kStyleHint, QStringLiteral("spacer"));
            separator->setFixedWidth(8);
            widgets.prepend(separator);
            continue;
        }
        auto const found = std::find_if(
            widgets.begin(), widgets.end(), [&](QWidget* widget) { return widget->property(kId).toString() == *id; });
        if (found == widgets.end())
            continue;
        QWidget* widget = *found;
        widgets.erase(found);
        widgets.prepend(widget);
    }
}

} // namespace

EditPanel::EditPanel(QWidget* parent)
    : PubSub::Agent("EditPanel")
    , QWidget(parent)
    , m_ui(std::make_unique<Ui_EditPanel>())
{
    m_ui->setupUi(this);

    using Signal = void (EditPanel::*)();
    struct Binding
    {
        char const* id;
        Signal signal; // emitted on a click, or
        Signal slot; // run on a click
    };
    Binding const bindings[] = {
        {"slideShow", &EditPanel::slideshowMasterRequested, nullptr},
        {"rotate", nullptr, &EditPanel::rotateSelected},
        {"colorBalance", &EditPanel::colorCorrectionRequested, nullptr},
        {"crop", &EditPanel::cropRequested, nullptr},
        {"edit", &EditPanel::editRequested, nullptr},
        {"audioEdit", &EditPanel::audioEditRequested, nullptr},
        {"undo", &EditPanel::undoRequested, nullptr},
        {"redo", &EditPanel::redoRequested, nullptr},
        {"delete", nullptr, &EditPanel::deleteSelected},
        {"split", nullptr, &EditPanel::splitCurrent},
        {"voiceOver", &EditPanel::voiceOverRequested, nullptr},
        {"screenRecord", &EditPanel::screenRecordRequested, nullptr},
        {"videoRecord", &EditPanel::videoRecordRequested, nullptr},
    };
    QList<QWidget*> widgets;
    for (Binding const& binding : bindings) {
        QAbstractButton* button = buttonOf(this, QString::fromLatin1(binding.id));
        if (!button)
            continue;
        widgets << button;
        Signal const target = binding.signal ? binding.signal : binding.slot;
        connect(button, &QAbstractButton::clicked, this, [this, target] { (this->*target)(); });
    }
    for (QWidget* widget : widgets)
        widget->setVisible(Configuration::buttonsIds.contains(widget->property(kId).toString()));

    arrange(m_ui->frame, widgets, Configuration::buttonsIds);
    QLayout* layout = m_ui->frame->layout();
    for (QWidget* widget : widgets)
        layout->removeWidget(widget);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
}

EditPanel::~EditPanel()
{
    if (m_timeline)
        timelineForget(m_timeline);
}

void EditPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void EditPanel::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline == timeline)
        return;
    if (m_timeline)
        timelineForget(m_timeline);
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
}

QList<QAbstractButton*> EditPanel::navigationButtons() const
{
    return {m_ui->voiceOverButton};
}

QList<QAbstractButton*> EditPanel::actionButtons() const
{
    return {m_ui->screenRecordButton, m_ui->videoRecordButton};
}

std::set<Timeline::Clip const*> EditPanel::selectedClips() const
{
    // The selection this view follows, which it lets go of before the timeline's own pointer changes.
    std::set<Timeline::Clip const*> clips;
    for (auto const& entry : Selection::View<Timeline::Clip>::knownObjects())
        clips.insert(entry.first->items.begin(), entry.first->items.end());
    return clips;
}

void EditPanel::timelineRemoved(Timeline::Object const* timeline)
{
    if (timeline == m_timeline)
        m_timeline = nullptr;
}

void EditPanel::splitCurrent()
{
    if (!m_timeline || !m_timeline->composition || !m_timeline->composition->marker)
        return;
    long long const position = m_timeline->composition->marker->position;
    std::map<Timeline::Clip const*, long long> offsets;
    for (Timeline::Clip const* clip : selectedClips()) {
        // Only the observed timeline's own clips have a place to split at.
        auto const found = m_timeline->clips.find(clip);
        if (found == m_timeline->clips.end())
            continue;
        Timeline::ClipTiming const& timing = found->second;
        if (timing.track == TrackTypes::VideoAudio)
            continue;
        long long const minimum = Timeline::Clip::MIN_DURATION;
        long long const cut
            = std::max(timing.timestamp + minimum, std::min(position, timing.timestamp + timing.duration - minimum));
        if (cut == position)
            offsets[clip] = position - timing.timestamp;
    }
    splitClips(m_timeline, offsets);
}

void EditPanel::deleteSelected()
{
    if (!m_timeline)
        return;
    std::set<Timeline::Clip const*> const selected = selectedClips();
    auto chain = timelineChange(m_timeline);
    for (Timeline::Clip const* clip : selected)
        chain->clips.erase(clip);
}

void EditPanel::rotateSelected()
{
    if (!m_timeline)
        return;
    for (Timeline::Clip const* clip : selectedClips()) {
        if (clip->type != Timeline::Clip::VideoClip)
            continue;
        auto rotation = std::make_unique<Effect::Transpose>();
        Effect::Object const* taken = nullptr;
        {
            auto chain = Timeline::Details::ClipViewBase::change(clip);
            auto const found = std::find_if(chain->effects.begin(), chain->effects.end(),
                [](Effect::Object const* effect) { return effect && effect->id == Effect::Transpose::TYPE_ID; });
            if (found != chain->effects.end()) {
                if (auto const* previous = dynamic_cast<Effect::Transpose const*>(*found)) {
                    rotation->id = previous->id;
                    rotation->uniqueId = previous->uniqueId;
                    rotation->tag = previous->tag;
                    rotation->description = previous->description;
                    rotation->angle = previous->angle;
                    chain->removeEffect(previous);
                    taken = previous;
                }
            }
            // The remainder keeps the dividend's sign: a quarter turn from -90 is none.
            rotation->angle = (rotation->angle + 90) % 360;
            if (rotation->angle != 0)
                chain->effects.push_back(rotation.release());
        }
        if (taken)
            deleteTakenEffects(clip, {taken});
    }
}

void EditPanel::highlightSlideshowButton()
{
    restyle(m_ui->slideShowButton, QStringLiteral("active"));
}

void EditPanel::clearHighlight()
{
    restyle(m_ui->slideShowButton, QStringLiteral("normal"));
}

void EditPanel::selectionChanged()
{
    if (!m_timeline)
        return;
    // The sound of a video clip goes with its picture and does not count on its own.
    Timeline::Clip const* single = nullptr;
    int counted = 0;
    for (Timeline::Clip const* clip : selectedClips()) {
        auto const found = m_timeline->clips.find(clip);
        if (found == m_timeline->clips.end() || found->second.track == TrackTypes::VideoAudio)
            continue;
        single = clip;
        ++counted;
    }
    QString look = QStringLiteral("normal");
    if (counted == 1
        && (m_timeline->clips.at(single).track == TrackTypes::OverlayVideo
            || single->type == Timeline::Clip::OverlayClip))
        look = QStringLiteral("active");
    if (m_ui->editButton->property(kStyleHint).toString() != look)
        restyle(m_ui->editButton, look);
}
