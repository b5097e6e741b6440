// Drags from collections, the file manager and other programs onto the timeline: what is accepted,
// where the placeholder line shows the landing place, and what a drop asks of the timeline's owner.
#include "Timeline/TimelineScene.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItem.h"
#include "Timeline/SceneStatistics.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TrackHeaderItem.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "Selection/Set.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include "MimeUtils.h"
#include "Settings.h"
#include "StickyArea.h"

#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using LineModes = QMap<TrackTypes::TrackType, TimelineScene::PlaceholderLineMode>;

bool hasFormat(QStringList const& formats, QString const& format)
{
    return formats.contains(format, Qt::CaseSensitive);
}

// Import items may come from any program: their file is taken only where a dropped file would be.
QString importedFile(Import::Object const& object, QSet<QString> const& patterns)
{
    QString const path = QString::fromStdString(object.location);
    QFileInfo const info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile())
        return {};
    if (!MimeUtils::isUrlListContainsSupportedFile({QUrl::fromLocalFile(path)}, patterns, false))
        return {};
    return info.absoluteFilePath();
}

} // namespace

QMarginsF TimelineScene::autoscrollDropMargins() const
{
    if (!m_view)
        return {};
    QTransform const inverse = m_view->transform().inverted();
    int const margin = m_view->autoscrollMargin();
    QPoint const horizontal = inverse.map(QPoint(margin, 0));
    QPoint const vertical = inverse.map(QPoint(0, margin));
    QPoint const right = inverse.map(QPoint(m_view->autoscrollDropMargin(), 0));
    return QMarginsF(horizontal.x(), vertical.y(), right.x(), vertical.y());
}

void TimelineScene::updatePlaceholderLine(LineModes const& modes, QPointF const& pos)
{
    TrackTypes::TrackType chosen = TrackTypes::NoTrack;
    double best = 0;
    for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
        TrackHeaderItem const* header = trackInfo(it.key()).header;
        if (!header || !header->isVisible())
            continue;
        double const d = header->sceneBoundingRect().center().y() - pos.y();
        // Ascending types: the lower type keeps a tie.
        if (chosen == TrackTypes::NoTrack || d * d < best) {
            chosen = it.key();
            best = d * d;
        }
    }
    if (chosen == TrackTypes::NoTrack)
        chosen = TrackTypes::MainVideo;

    qint64 t = 0;
    if (modes.value(chosen, Magnetic) == Free)
        t = qint64(anchoredPosition(pos, chosen).x());
    else
        t = findNearestAnchor(chosen, qint64(pos.x()));
    if (chosen != TrackTypes::Music && m_timeline)
        t = std::min<qint64>(t, m_timeline->trackDuration(m_timeline->trackTiming(TrackTypes::MainVideo)));

    TrackHeaderItem const* header = trackInfo(chosen).header;
    if (!header)
        return;
    QRectF const band = header->sceneBoundingRect();
    TimelineStyle const* look = timelineStyle();
    m_placeholderLine->setVisible(true);
    m_placeholderLine->setLine(0, band.top(), 0, band.bottom());
    m_placeholderLine->setPen(QPen(QBrush(look ? look->placeholderLineColor() : QColor(), Qt::SolidPattern),
        look ? look->placeholderLineWidth() : 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_placeholderLine->setPosition(t);
    m_placeholderLine->setTrack(chosen);
}

QMap<TrackTypes::TrackType, TimelineScene::PlaceholderLineMode> TimelineScene::fileLineModes(QList<QUrl> const& urls)
{
    LineModes modes;
    StickyArea const* main = trackInfo(TrackTypes::MainVideo).tape;
    if (MimeUtils::isUrlListContainsSupportedFile(urls, m_videoExtensions, true)) {
        modes.insert(TrackTypes::MainVideo, Magnetic);
        if (main && main->begin() != main->end())
            modes.insert(TrackTypes::OverlayVideo, Free);
    } else if (MimeUtils::isUrlListContainsSupportedFile(urls, m_musicExtensions, true)) {
        modes.insert(TrackTypes::LinkedAudio, Free);
        modes.insert(TrackTypes::Music, Free);
    }
    return modes;
}

void TimelineScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    restoreMoveNotifications();
    emit focusRequested();
    event->setAccepted(false);
    QMimeData const* data = event->mimeData();
    if (!data || MimeUtils::isMimeDataContainsProjectFiles(data))
        return;
    if (MimeUtils::isMimeDataContainsSupportedFile(data, {Settings::contentPackageExtension()}, false))
        return;
    QStringList const formats = data->formats();
    auto const anyClip = [this](std::function<bool(ClipItem const*)> const& test) {
        return std::any_of(m_clipItems.cbegin(), m_clipItems.cend(), test);
    };
    bool accepted = false;
    if (hasFormat(formats, Transition::Object::mimeType)) {
        accepted = anyClip([](ClipItem const* item) { return item->timing().track == TrackTypes::MainVideo; });
        updateMouseAnchors(4, [](Timeline::Clip const* clip) { return clip->type != Timeline::Clip::VideoClip; });
    } else if (hasFormat(formats, Overlay::Preset::mimeType)) {
        accepted = true;
        updateMouseAnchors(8);
        rescale();
    } else if (hasFormat(formats, Effect::Object::videoMimeType)) {
        accepted = anyClip([](ClipItem const* item) { return item->clip()->type == Timeline::Clip::VideoClip; });
    } else if (hasFormat(formats, Effect::Object::audioMimeType)) {
        accepted = anyClip([](ClipItem const* item) { return item->clip()->type == Timeline::Clip::AudioClip; });
    } else if (hasFormat(formats, Import::Object::mimeType)
        || MimeUtils::isMimeDataContainsSupportedFile(data, m_supportedExtensions, true)) {
        accepted = true;
        updateMouseAnchors(8);
    }
    if (accepted) {
        event->setDropAction(Qt::CopyAction);
        event->setAccepted(true);
    }
}

void TimelineScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    restoreMoveNotifications();
    event->setAccepted(false);
    QMimeData const* data = event->mimeData();
    if (!data)
        return;
    QStringList const formats = data->formats();
    QPointF const pos = event->scenePos();
    auto const accept = [event] {
        event->setDropAction(Qt::CopyAction);
        event->setAccepted(true);
    };
    auto const autoscroll = [this, pos] { applyAutoscroll(pos, autoscrollDropMargins()); };
    bool const hasMarker = m_composition && m_composition->marker;
    StickyArea const* main = trackInfo(TrackTypes::MainVideo).tape;
    bool const mainHasItems = main && main->begin() != main->end();

    if (hasFormat(formats, Transition::Object::mimeType)) {
        accept();
        updatePlaceholderLine({{TrackTypes::MainVideo, Magnetic}}, pos);
        autoscroll();
    } else if (hasFormat(formats, Overlay::Preset::mimeType)) {
        accept();
        LineModes modes {{TrackTypes::MainVideo, Magnetic}};
        if (mainHasItems)
            modes.insert(TrackTypes::Titles, Free);
        updatePlaceholderLine(modes, pos);
        autoscroll();
    } else if (hasFormat(formats, Effect::Object::videoMimeType) || hasFormat(formats, Effect::Object::audioMimeType)) {
        ClipItem const* item = clipItemAt(pos);
        Timeline::Clip const* clip = item ? item->clip() : nullptr;
        if (clip
            && ((hasFormat(formats, Effect::Object::videoMimeType) && clip->type == Timeline::Clip::VideoClip)
                || (hasFormat(formats, Effect::Object::audioMimeType) && clip->type == Timeline::Clip::AudioClip)))
            accept();
        autoscroll();
    } else if (hasFormat(formats, Import::Object::mimeType)) {
        accept();
        if (!hasMarker)
            return;
        std::unique_ptr<Import::Object> const object(
            MimeUtils::deserializeFromMimedata<Import::Object>(data, Import::Object::mimeType));
        QString const file = object ? importedFile(*object, m_supportedExtensions) : QString();
        if (!file.isEmpty()) {
            LineModes const modes = fileLineModes({QUrl::fromLocalFile(file)});
            if (!modes.isEmpty())
                updatePlaceholderLine(modes, pos);
        }
        autoscroll();
    } else if (MimeUtils::isMimeDataContainsSupportedFile(data, m_supportedExtensions, true)) {
        accept();
        if (!hasMarker)
            return;
        LineModes const modes = fileLineModes(data->urls());
        if (!modes.isEmpty())
            updatePlaceholderLine(modes, pos);
        autoscroll();
    }
    if (m_placeholderLine->isVisible())
        markerUserChange(m_placeholderLine->position());
}

void TimelineScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    restoreMoveNotifications();
    event->accept();
    m_placeholderLine->hide();
    updateMouseAnchors(19);
    rescale();
}

void TimelineScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    restoreMoveNotifications();
    event->setAccepted(false);
    QMimeData const* data = event->mimeData();
    if (!data)
        return;
    Timeline::Object const* timeline = m_timeline;
    QStringList const formats = data->formats();
    QStringList files;
    bool const transition = hasFormat(formats, Transition::Object::mimeType);
    bool const preset = hasFormat(formats, Overlay::Preset::mimeType);
    bool const videoEffect = hasFormat(formats, Effect::Object::videoMimeType);
    bool const audioEffect = hasFormat(formats, Effect::Object::audioMimeType);
    bool const import = hasFormat(formats, Import::Object::mimeType);
    if (transition || preset || audioEffect || videoEffect || import) {
        event->setDropAction(Qt::CopyAction);
        event->setAccepted(true);
    } else if (data->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        if (MimeUtils::isMimeDataContainsSupportedFile(data, m_supportedExtensions, true)) {
            event->setAccepted(true);
            files += MimeUtils::extractFiles(data, m_supportedExtensions);
        }
    }
    if (!event->isAccepted())
        return;

    bool const lineShown = m_placeholderLine->isVisible();
    if (transition && lineShown) {
        Timeline::Clip const* holder = nullptr;
        if (timeline) {
            // The clip that ends at the line.
            for (auto const& [start, clip] : timeline->trackTiming(TrackTypes::MainVideo)) {
                if (start < m_placeholderLine->position())
                    holder = clip;
            }
        }
        if (holder) {
            if (Transition::Object* object
                = MimeUtils::deserializeFromMimedata<Transition::Object>(data, Transition::Object::mimeType)) {
                // The receiver owns the transition and may drop it at once.
                std::string const tag = object->tag;
                Timeline::View::publish(Timeline::TransitionAddRequest(
                    timeline, holder, object, Timeline::Clip::DEFAULT_TRANSITION_HALF_DURATION));
                TimelineSceneStatistics::publish(
                    Statistics::CollectionItemAddedNotification(Statistics::TransitionItem, tag, Statistics::DragAndDrop));
            }
        }
    } else if (preset && lineShown) {
        Overlay::Preset* object = timeline
            ? MimeUtils::deserializeFromMimedata<Overlay::Preset>(data, Overlay::Preset::mimeType)
            : nullptr;
        if (object) {
            int const type = object->type;
            std::string const tag = object->tag;
            Timeline::View::publish(Timeline::OverlayAddRequest(
                timeline, object, m_placeholderLine->position(), m_placeholderLine->track()));
            // The bus is synchronous: the new clip is the selection by now.
            if (timeline->selection && !timeline->selection->items.empty())
                emit clipEditRequested(*timeline->selection->items.begin());
            if (type >= Statistics::TitleItem && type <= Statistics::StickerItem)
                TimelineSceneStatistics::publish(Statistics::CollectionItemAddedNotification(
                    Statistics::CollectionItemType(type), tag, Statistics::DragAndDrop));
        }
    } else if (videoEffect || audioEffect) {
        ClipItem const* item = clipItemAt(event->scenePos());
        Timeline::Clip const* clip = item ? item->clip() : nullptr;
        // The clip's chain takes the effect; its tag is what the usage record names.
        auto const append = [this, data, clip](QString const& format) -> std::optional<std::string> {
            Effect::Object* effect = MimeUtils::deserializeFromMimedata<Effect::Object>(data, format);
            if (!effect)
                return std::nullopt;
            std::string tag = effect->tag;
            Message::View<Timeline::Clip>::SetterChain chain(clipView(), clip);
            chain->effects.push_back(effect);
            return tag;
        };
        if (clip && videoEffect && clip->type == Timeline::Clip::VideoClip) {
            if (std::optional<std::string> const tag = append(Effect::Object::videoMimeType))
                TimelineSceneStatistics::publish(
                    Statistics::CollectionItemAddedNotification(Statistics::FilterItem, *tag, Statistics::DragAndDrop));
        }
        if (clip && audioEffect && clip->type == Timeline::Clip::AudioClip)
            append(Effect::Object::audioMimeType);
    } else if (import) {
        std::unique_ptr<Import::Object> const object(
            MimeUtils::deserializeFromMimedata<Import::Object>(data, Import::Object::mimeType));
        QString const file = object ? importedFile(*object, m_supportedExtensions) : QString();
        if (!file.isEmpty()) {
            files.append(file);
            TimelineSceneStatistics::publish(Statistics::CollectionItemAddedNotification(
                Statistics::CollectionItemType(Statistics::SoundItem + object->kind), object->tag,
                Statistics::DragAndDrop));
        }
    }

    long long position = 0;
    TrackTypes::TrackType track = TrackTypes::NoTrack;
    if (lineShown) {
        position = std::max<qint64>(0, m_placeholderLine->position());
        track = m_placeholderLine->track();
    } else {
        position = std::max<long long>(0, static_cast<long long>(event->scenePos().x()));
    }
    if (timeline) {
        for (QString const& file : qAsConst(files)) {
            Types::String const path(file);
            Timeline::View::publish(Timeline::FileAddRequest(timeline, &path, position, track));
        }
    }

    emit focusRequested();
    m_placeholderLine->hide();
    rescale();
}
