#include "Player/TwoTrack/PictureInPictureEditor.h"

#include "ui_PictureInPicturePanel.h"

#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Types/Image.h"
#include "Util/Scheduler.h"
#include "Utility/ScopedFlagInvert.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QDoubleSpinBox>
#include <QGraphicsScene>

#include <cmath>
#include <mutex>

namespace {

// The two-track effects and the opacity: the overlay's own picture is shown, at its own opacity.
constexpr unsigned int kTwoTrackUniqueId = 32769;
constexpr unsigned int kOpacityUniqueId = 16;

} // namespace

PictureInPictureEditor::PictureInPictureEditor(ExclusiveClient* sceneClient, QObject* parent)
    : PubSub::Agent("PictureInPictureEditor")
    , AbstractEffectEditor(sceneClient, parent)
    , m_form(std::make_unique<Ui_PictureInPicturePanel>())
    , m_panel(new QWidget)
    , m_tool(new PipSceneTool(PipSceneTool::Rotating, this))
    , m_pixmapScheduler(std::make_unique<Vorlix::Util::Scheduler<PictureInPictureEditor>>(
          this, &PictureInPictureEditor::updatePixmap, 100))
{
    m_form->setupUi(m_panel);
    connect(m_tool, &PipSceneTool::angleChanged, this, &PictureInPictureEditor::onToolAngleChanged);
    connect(m_form->angleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &PictureInPictureEditor::onAngleEdited);
    connect(m_tool, &PipSceneTool::changed, this, &AbstractEffectEditor::sendChanged);
}

PictureInPictureEditor::~PictureInPictureEditor()
{
    m_pixmapScheduler.reset();
    disconnect(m_tool, nullptr, this, nullptr);
    delete m_tool;
    m_tool = nullptr;
    delete m_panel.data();
}

void PictureInPictureEditor::retranslate()
{
    if (m_panel)
        m_form->retranslateUi(m_panel);
}

QWidget* PictureInPictureEditor::panel() const
{
    return m_panel;
}

QSizeF PictureInPictureEditor::sceneSize() const
{
    SceneHelper const* helper = sceneHelper();
    return helper && helper->scene() ? helper->scene()->sceneRect().size() : QSizeF();
}

bool PictureInPictureEditor::validateCache(Effect::PictureInPicture const* effect)
{
    bool const valid = effect && m_cached
        && (effect == m_cached.get() || effect->transform.toQTransform() == m_cached->transform.toQTransform());
    if (!valid)
        m_cached = effect ? std::make_unique<Effect::PictureInPicture>(*effect) : nullptr;
    return valid;
}

void PictureInPictureEditor::applyOpacity(PixmapItem* item) const
{
    if (!item || !m_clip)
        return;
    for (Effect::Object const* effect : m_clip->effects) {
        if (!effect || effect->id != Effect::Opacity::TYPE_ID)
            continue;
        if (auto const* opacity = dynamic_cast<Effect::Opacity const*>(effect)) {
            item->setPixmapOpacity(int(opacity->opacity * 100 + 0.5));
            return;
        }
    }
    // An opacity taken off the clip leaves the picture opaque again.
    item->setPixmapOpacity(100);
}

void PictureInPictureEditor::load(Timeline::Clip const* clip, Effect::Object const* effect)
{
    auto const* pip = dynamic_cast<Effect::PictureInPicture const*>(effect);
    if (effect && !pip)
        return;
    m_clip = clip;
    if (m_clip && m_item)
        applyOpacity(m_item);
    if (validateCache(pip) && !m_retry)
        return;

    std::lock_guard<Vorlix::RecursiveBoolLock> const lock(*this);
    SceneHelper* helper = sceneHelper();
    // Without the scene there is nowhere to put the picture; the next load tries again.
    if (!helper) {
        m_cached.reset();
        return;
    }
    if (sceneClient())
        sceneClient()->use();
    if (m_item) {
        m_tool->reset();
        m_item = nullptr;
        m_picture = QPixmap();
    }
    bool snapshotNeeded = m_retry;
    if (m_picture.isNull()) {
        QSizeF const size = sceneSize();
        m_picture = QPixmap(int(size.width()), int(size.height()));
        m_picture.fill(Qt::transparent);
        snapshotNeeded = true;
    }
    auto* item = new PixmapItem(m_picture);
    item->setStylingObject(helper->stylingObject());
    item->setBoundsVisible(true);
    m_item = item;
    Effect::PictureInPicture const fallback;
    m_tool->load(helper, item, (m_cached ? *m_cached : fallback).transform.toQTransform());
    if (m_clip)
        applyOpacity(item);
    if (snapshotNeeded)
        m_pixmapScheduler->schedule();
}

void PictureInPictureEditor::updatePixmap()
{
    if (!sceneClient() || !sceneClient()->isInUse() || !m_clip || m_updating)
        return;
    Vorlix::Util::ScopedFlagInvert const updating(m_updating);
    std::unique_ptr<Types::Image> const image = requestSnapshot(m_clip->range, SceneEditor::clipEditTime(m_clip), true,
        {kTwoTrackUniqueId, kOpacityUniqueId}, {}, Composition::RangeSnapshotRequest::All);
    m_retry = !image || image->isNull();
    if (m_retry || !sceneClient()->isInUse())
        return;
    QSizeF const size = sceneSize();
    m_picture = image->scaled(QSize(int(std::lround(size.width())), int(std::lround(size.height()))),
        Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (m_item)
        m_item->setPixmap(m_picture);
}

Effect::Object* PictureInPictureEditor::store()
{
    auto* effect = new Effect::PictureInPicture;
    if (!m_item)
        return effect;
    effect->transform = Types::Transform::fromQTransform(m_tool->transform());
    m_cached = std::make_unique<Effect::PictureInPicture>(*effect);
    return effect;
}

void PictureInPictureEditor::reset()
{
    m_clip = nullptr;
    m_cached.reset();
    if (m_item)
        m_picture = QPixmap();
    // Also when the scene's owner took the item: the handles go with it.
    m_tool->reset();
    m_item = nullptr;
    if (sceneClient())
        sceneClient()->finalize();
}

void PictureInPictureEditor::onToolAngleChanged()
{
    if (m_syncingAngle || !m_panel)
        return;
    Vorlix::Util::ScopedFlagInvert const syncing(m_syncingAngle);
    double angle = m_tool->angle();
    if (angle > 180)
        angle -= 360;
    if (m_form->angleSpinBox->value() != angle)
        m_form->angleSpinBox->setValue(angle);
}

void PictureInPictureEditor::onAngleEdited(double degrees)
{
    if (m_syncingAngle)
        return;
    Vorlix::Util::ScopedFlagInvert const syncing(m_syncingAngle);
    m_tool->setAngle(degrees);
    // The tool reports only the user's own turns; a typed angle is an edit as well.
    sendChanged();
}
