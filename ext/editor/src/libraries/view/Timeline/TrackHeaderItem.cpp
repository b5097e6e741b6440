#include "Timeline/TrackHeaderItem.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ItemSupport.h"
#include "Timeline/TimelineGraphicsView.h"
#include "ui_TrackHeaderWidget.h"

#include "Timeline/Link.h"
#include "Timeline/Object.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>

#include <cmath>

namespace {

QString translated(char const* text)
{
    return QCoreApplication::translate("TrackHeaderItem", text);
}

QString trackName(TrackTypes::TrackType track)
{
    switch (track) {
    case TrackTypes::MainVideo:
        return translated("Video track");
    case TrackTypes::OverlayVideo:
        return translated("Overlay video track");
    case TrackTypes::VideoAudio:
        return translated("Sound of the videos");
    case TrackTypes::LinkedAudio:
        return translated("Linked audio track");
    case TrackTypes::Titles:
        return translated("Titles track");
    case TrackTypes::Music:
        return translated("Music track");
    default:
        return translated("Track");
    }
}

} // namespace

TimelineScene::TrackHeaderItem* TimelineScene::TrackHeaderItem::create(TrackTypes::TrackType track)
{
    return new TrackHeaderItem(track);
}

int TimelineScene::TrackHeaderItem::heightOf(TrackTypes::TrackType track)
{
    switch (track) {
    case TrackTypes::MainVideo:
        return 128;
    case TrackTypes::OverlayVideo:
        return 102;
    case TrackTypes::VideoAudio:
        return 46;
    case TrackTypes::LinkedAudio:
        return 60;
    case TrackTypes::Titles:
        return 50;
    case TrackTypes::Music:
        return 60;
    default:
        return 0;
    }
}

TimelineScene::TrackHeaderItem::TrackHeaderItem(TrackTypes::TrackType track)
    : m_track(track)
    , m_rect(0, 0, 0, heightOf(track))
    , m_indicator(new TapeIndicator(this))
    , m_proxy(new QGraphicsProxyWidget(this))
    , m_form(new Ui_TrackHeaderWidget)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIgnoresTransformations);
    setZValue(600);
    setCursor(Qt::ArrowCursor);
    m_indicator->setFlag(ItemIgnoresTransformations);
    auto* widget = new QWidget;
    m_form->setupUi(widget);
    m_proxy->setWidget(widget);
    QObject::connect(m_form->mute, &QToolButton::toggled, widget, [this](bool checked) {
        if (TimelineScene* scene = TimelineItems::sceneOf(this))
            scene->muteTrack(m_track, checked);
    });
    QObject::connect(m_form->hide, &QToolButton::toggled, widget, [this](bool checked) {
        if (TimelineScene* scene = TimelineItems::sceneOf(this))
            scene->hideTrack(m_track, checked);
    });
    updateContents();
}

TimelineScene::TrackHeaderItem::~TrackHeaderItem()
{
    delete m_form;
}

void TimelineScene::TrackHeaderItem::resize(QSizeF const& size)
{
    if (size != m_rect.size()) {
        prepareGeometryChange();
        m_rect.setSize(size);
    }
    if (m_alignment == BottomAlignment)
        m_indicator->setLine(m_rect.bottomLeft(), m_rect.bottomRight());
    else
        m_indicator->setLine(m_rect.topLeft(), m_rect.topRight());
    QSizeF const widget = m_proxy->size();
    QPointF const centre = m_rect.center();
    m_proxy->setPos(std::trunc(centre.x() + 0.5 - widget.width() / 2), std::trunc(centre.y() + 0.5 - widget.height() / 2));
}

void TimelineScene::TrackHeaderItem::setTrackAlignment(TrackAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    resize(m_rect.size());
}

void TimelineScene::TrackHeaderItem::updateContents()
{
    m_form->mute->setToolTip(m_form->mute->isChecked() ? translated("Unmute track") : translated("Mute track"));
    m_form->hide->setToolTip(m_form->hide->isChecked() ? translated("Show track") : translated("Hide track"));
    // The buttons show icons only: a screen reader says what they do, and of which track.
    m_form->mute->setAccessibleName(m_form->mute->toolTip());
    m_form->hide->setAccessibleName(m_form->hide->toolTip());
    m_proxy->widget()->setAccessibleName(trackName(m_track));
}

void TimelineScene::TrackHeaderItem::updateActions()
{
    TimelineScene const* scene = TimelineItems::sceneOf(this);
    Timeline::Object const* model = scene ? scene->timeline() : nullptr;
    if (!model)
        return;
    m_form->mute->setChecked(model->mutedTracks.count(m_track) != 0);
    m_form->hide->setChecked(model->hiddenTracks.count(m_track) != 0);
    std::set<Timeline::Clip const*> const clips = model->clipsAt(m_track);
    bool const any = !clips.empty();
    m_form->mute->setEnabled(any);
    m_form->hide->setEnabled(any);
    if (any && (m_track == TrackTypes::MainVideo || m_track == TrackTypes::OverlayVideo)) {
        // A video track is muted only through its clips' own sound.
        bool sound = false;
        for (auto const& [slave, link] : model->links) {
            auto const timing = model->clips.find(slave);
            if (clips.count(link.master) && timing != model->clips.end()
                && timing->second.track == TrackTypes::VideoAudio) {
                sound = true;
                break;
            }
        }
        m_form->mute->setEnabled(sound);
    }
    updateContents();
}

QSet<TimelineScene::MenuAction> TimelineScene::TrackHeaderItem::availableActions() const
{
    QSet<MenuAction> actions;
    TimelineScene const* scene = TimelineItems::sceneOf(this);
    Timeline::Object const* model = scene ? scene->timeline() : nullptr;
    if (!model || model->trackTiming(m_track).empty())
        return actions;
    if (m_muteOffered && m_form->mute->isEnabled())
        actions.insert(model->mutedTracks.count(m_track) ? ActionUnmuteTrack : ActionMuteTrack);
    if (m_hideOffered && m_form->hide->isEnabled())
        actions.insert(model->hiddenTracks.count(m_track) ? ActionShowTrack : ActionHideTrack);
    return actions;
}

void TimelineScene::TrackHeaderItem::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }

QVariant TimelineScene::TrackHeaderItem::itemChange(GraphicsItemChange change, QVariant const& value)
{
    if (change == ItemSceneHasChanged && scene()) {
        TimelineStyle const& look = TimelineItems::styleOf(this);
        QString sheet;
        bool hide = true;
        bool mute = true;
        switch (m_track) {
        case TrackTypes::MainVideo:
            sheet = look.primaryHeaderStyle();
            break;
        case TrackTypes::OverlayVideo:
            sheet = look.pipHeaderStyle();
            break;
        case TrackTypes::VideoAudio:
            break;
        case TrackTypes::LinkedAudio:
            sheet = look.linkedAudioHeaderStyle();
            hide = false;
            break;
        case TrackTypes::Titles:
            sheet = look.titleHeaderStyle();
            mute = false;
            break;
        case TrackTypes::Music:
            sheet = look.freeAudioHeaderStyle();
            hide = false;
            break;
        default:
            break;
        }
        m_proxy->widget()->setStyleSheet(sheet);
        m_form->hide->setVisible(hide);
        m_form->mute->setVisible(mute);
        // Native sound offers its buttons but no menu entries.
        bool const native = m_track == TrackTypes::VideoAudio;
        m_hideOffered = hide && !native;
        m_muteOffered = mute && !native;
    }
    return QGraphicsItem::itemChange(change, value);
}
