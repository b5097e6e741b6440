#include "SceneEditor.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "Effect/Crop.h"
#include "Effect/Transpose.h"
#include "Media/File.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/Image.h"
#include "Util/Scheduler.h"

#include <gfxbase/Transform.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QGraphicsScene>

#include <algorithm>
#include <mutex>

namespace {

using Guard = std::lock_guard<Vorlix::RecursiveBoolLock>;

bool fuzzyEqualSize(qreal width, qreal height, qreal otherWidth, qreal otherHeight)
{
    return qFuzzyCompare(width, otherWidth) && qFuzzyCompare(height, otherHeight);
}

QSizeF fitIntoScene(QSizeF const& size)
{
    return size.scaled(SceneEditor::s_maxSceneSize, Qt::KeepAspectRatio);
}

} // namespace

QSizeF const SceneEditor::s_maxSceneSize(800, 800);

SceneEditor::SceneEditor(AbstractEditor& parent, Editor::Object const* object)
    : PubSub::Agent("SceneEditor")
    , ChainedEditor(parent, object)
    , m_backgroundScheduler(
          std::make_unique<Vorlix::Util::Scheduler<SceneEditor>>(this, &SceneEditor::updateBackground, 1))
    , m_object(object)
    , m_sceneClient(new ExclusiveClient(nullptr, this))
    , m_sceneSizeDelegate(timelineSizeDelegate())
{ }

SceneEditor::~SceneEditor() = default;

void SceneEditor::setSceneHelper(SceneHelper* helper)
{
    SceneHelper* previous = m_scene;
    if (previous) {
        disconnect(previous, nullptr, this, nullptr);
        if (previous->scene())
            disconnect(previous->scene(), nullptr, this, nullptr);
    }
    m_scene = helper;
    m_sceneClient->setService(helper);
    if (helper) {
        connect(helper, &SceneHelper::sceneBackgroundChanged, this, &SceneEditor::sceneChangedElsewhere);
        if (QGraphicsScene* scene = helper->scene())
            connect(scene, &QGraphicsScene::sceneRectChanged, this, &SceneEditor::sceneChangedElsewhere);
    }
    emit sceneHelperChanged(previous, helper);
}

void SceneEditor::setVideo(Media::Video const* video)
{
    std::vector<Media::Video const*> known;
    for (auto const& entry : Media::View<Media::Video>::knownObjects())
        known.push_back(entry.first);
    for (Media::Video const* old : known) {
        if (old != video)
            Media::View<Media::Video>::forget(old);
    }
    if (video)
        Media::View<Media::Video>::observe(video);
}

void SceneEditor::enableBackgroundPreview(bool enable)
{
    m_backgroundPreview = enable;
}

void SceneEditor::setBackgroundDelegate(BackgroundDelegate delegate)
{
    m_backgroundDelegate = std::move(delegate);
}

void SceneEditor::setSceneSizeDelegate(SceneSizeDelegate delegate)
{
    if (delegate)
        m_sceneSizeDelegate = std::move(delegate);
}

QRectF SceneEditor::currentSceneRect() const
{
    return m_scene && m_scene->scene() ? m_scene->scene()->sceneRect() : QRectF();
}

bool SceneEditor::isEditing() const
{
    return m_object && m_object->enabled && !m_object->clips.empty();
}

void SceneEditor::scheduleBackground()
{
    m_backgroundScheduler->schedule();
}

void SceneEditor::onLoad()
{
    bool refresh = m_noBackground;
    if (!m_sceneClient->isInUse()) {
        m_sceneClient->breakAll();
        refresh = true;
    }
    QSizeF const size = m_sceneSizeDelegate(m_object);
    QRectF const rect = currentSceneRect();
    if (!fuzzyEqualSize(rect.width(), rect.height(), size.width(), size.height())) {
        QRectF const sized(0, 0, size.width(), size.height());
        {
            Guard guard(m_sceneGuard);
            if (m_scene && m_scene->scene())
                m_scene->scene()->setSceneRect(sized);
        }
        emit sceneRectChanged(sized);
        refresh = true;
    }
    emit load();
    if (refresh || m_backgroundPreview)
        scheduleBackground();
}

void SceneEditor::onApply()
{
    emit apply();
}

void SceneEditor::onReset()
{
    emit reset();
    m_sceneClient->finalize();
}

void SceneEditor::updateBackground()
{
    if (m_backgroundGuard.isLocked() || !isEditing())
        return;
    Guard busy(m_backgroundGuard);
    Timeline::Clip const* clip = *m_object->clips.begin();
    Timeline::Object const* timeline = clip->timeline;
    if (!timeline)
        return;
    auto const timing = timeline->clips.find(clip);
    long long time = timing != timeline->clips.end() ? timing->second.timestamp : 0;
    Composition::Marker const* marker = timeline->composition ? timeline->composition->marker : nullptr;
    if (marker && clip->range)
        time = std::max(clip->range->from, std::min(marker->position, clip->range->to - 1));
    if (!m_backgroundDelegate)
        return;
    QRectF const rect = currentSceneRect();
    std::unique_ptr<Types::Image const> image = m_backgroundDelegate(clip, time);
    if (!isEditing())
        return;
    m_noBackground = !image || image->isNull();
    if (m_noBackground)
        return;
    QPixmap const scaled = image->scaled(
        QSize(int(rect.width()), int(rect.height())), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Guard guard(m_sceneGuard);
    if (m_scene)
        m_scene->setSceneBackground(scaled);
}

void SceneEditor::sceneChangedElsewhere()
{
    if (m_sceneGuard.isLocked() || !isEditing())
        return;
    if (m_object->engine)
        m_object->engine->discardApply(m_object);
    emit sceneBecomeUnavailable();
}

void SceneEditor::videoChanged(Media::Video const* current, Media::Video const* previous)
{
    QRectF const rect = currentSceneRect();
    if (current->resizeMode == previous->resizeMode
        && fuzzyEqualSize(rect.width(), rect.height(), current->width, current->height))
        return;
    if (m_sceneClient->isInUse())
        emit sceneBecomeUnavailable();
}

long long SceneEditor::clipEditTime(Timeline::Clip const* clip)
{
    if (!clip || !clip->range)
        return 0;
    Composition::Range const* range = clip->range;
    Timeline::Object const* timeline = clip->timeline;
    Composition::Marker const* marker
        = timeline && timeline->composition ? timeline->composition->marker : nullptr;
    long long const offset = marker ? marker->position - range->from : 0;
    return std::max(0LL, std::min(offset, range->to - range->from - 1));
}

SceneEditor::SceneSizeDelegate timelineSizeDelegate()
{
    return [](Editor::Object const* object) -> QSizeF {
        if (!object || !object->timeline)
            return {-1, -1};
        Timeline::Object const* timeline = object->timeline;
        return fitIntoScene(QSizeF(timeline->width, timeline->height));
    };
}

SceneEditor::SceneSizeDelegate clipSizeDelegate(std::set<int> const& ignoredEffectTypes)
{
    return [ignored = ignoredEffectTypes](Editor::Object const* object) -> QSizeF {
        if (!object || !object->timeline || object->clips.empty())
            return {-1, -1};
        Timeline::Clip const* clip = *object->clips.begin();
        Media::File const* file = clip->file;
        // A track index the file does not have counts as no video track.
        if (!file || clip->mediaTrack < 0 || std::size_t(clip->mediaTrack) >= file->videoTracks.size())
            return {-1, -1};
        Media::Video const& track = *file->videoTracks[std::size_t(clip->mediaTrack)];
        // An unknown pixel aspect (either number 0) counts as square pixels.
        int width = track.width;
        if (track.aspectX > 0 && track.aspectY > 0)
            width = int(double(track.aspectX * track.width) / track.aspectY + 0.5);
        int height = track.height;
        for (Effect::Object const* effect : clip->effects) {
            if (!effect || ignored.count(int(effect->id)))
                continue;
            if (effect->id == Effect::Crop::TYPE_ID) {
                auto const* crop = dynamic_cast<Effect::Crop const*>(effect);
                if (!crop)
                    continue;
                QTransform transform = crop->transform.toQTransform();
                Vorlix::Gfx::SetRotation(transform, 0);
                QTransform const uniform = Vorlix::Gfx::FromUniform(QRectF(0, 0, width, height), transform.inverted());
                QPointF const scale = Vorlix::Gfx::ExtractScale(uniform);
                width = int(scale.x() * width);
                height = int(scale.y() * height);
            } else if (effect->id == Effect::Transpose::TYPE_ID) {
                auto const* transpose = dynamic_cast<Effect::Transpose const*>(effect);
                if (transpose && transpose->angle % 180 != 0)
                    std::swap(width, height);
            }
        }
        return fitIntoScene(QSizeF(width, height));
    };
}
