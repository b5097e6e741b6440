#include "Tools/EditPanel.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Selection/Set.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

QToolButton* button(QWidget* parent, char const* name, char const* condition)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("condition", QString::fromLatin1(condition));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

EditPanel::EditPanel(QWidget* parent)
    : PubSub::Agent("EditPanel")
    , QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_undo = button(this, "undoButton", "undo");
    m_redo = button(this, "redoButton", "redo");
    m_split = button(this, "splitButton", "split");
    layout->addWidget(m_undo);
    layout->addWidget(m_redo);
    layout->addWidget(m_split);
    layout->addStretch(1);
    connect(m_undo, &QAbstractButton::clicked, this, &EditPanel::undoRequested);
    connect(m_redo, &QAbstractButton::clicked, this, &EditPanel::redoRequested);
    connect(m_split, &QAbstractButton::clicked, this, &EditPanel::splitCurrent);
    retranslate();
}

EditPanel::~EditPanel()
{
    if (m_timeline)
        timelineForget(m_timeline);
}

void EditPanel::retranslate()
{
    m_undo->setText(tr("Undo"));
    m_redo->setText(tr("Redo"));
    m_split->setText(tr("Split"));
}

void EditPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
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

QList<QAbstractButton*> EditPanel::actionButtons() const
{
    return {m_undo, m_redo, m_split};
}

void EditPanel::splitCurrent()
{
    if (!m_timeline || !m_timeline->composition || !m_timeline->composition->marker || !m_timeline->selection)
        return;
    const long long position = m_timeline->composition->marker->position;
    std::map<Timeline::Clip const*, long long> positions;
    for (Timeline::Clip const* clip : m_timeline->selection->items) {
        auto timing = m_timeline->clips.find(clip);
        if (timing == m_timeline->clips.end())
            continue;
        const long long offset = position - timing->second.timestamp;
        if (m_timeline->canSplit(clip, offset))
            positions[clip] = offset;
    }
    if (!positions.empty())
        splitClips(m_timeline, positions);
}
