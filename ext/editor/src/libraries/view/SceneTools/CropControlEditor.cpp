#include "SceneTools/CropControlEditor.h"

#include "ui_CropControlPanel.h"

#include "Composition/Range.h"
#include "CropSceneTool.h"
#include "Effect/Crop.h"
#include "Effect/Object.h"
#include "FrameItem.h"
#include "Media/Video.h"
#include "PixmapItem.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Serialize/Cloner.h"
#include "Timeline/Clip.h"
#include "Utility/ScopedFlagInvert.h"

#include <corebase/ScopedFunctionCall.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QGraphicsScene>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The transposition stays in the picture under the frame: the crop works on the turned picture.
constexpr uint32_t kTransposeEffect = 35;

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool fuzzyEqual(Types::Transform const& a, Types::Transform const& b)
{
    return fuzzyEqual(a.m11, b.m11) && fuzzyEqual(a.m12, b.m12) && fuzzyEqual(a.m13, b.m13) && fuzzyEqual(a.m21, b.m21)
        && fuzzyEqual(a.m22, b.m22) && fuzzyEqual(a.m23, b.m23) && fuzzyEqual(a.m31, b.m31) && fuzzyEqual(a.m32, b.m32)
        && fuzzyEqual(a.m33, b.m33);
}

std::unique_ptr<Effect::Crop> deepCopy(Effect::Crop const& crop)
{
    Serialize::Cloner cloner;
    return std::unique_ptr<Effect::Crop>(cloner.clone(&crop));
}

} // namespace

CropControlEditor::CropControlEditor(QWidget* parent)
    : PubSub::Agent("CropControlEditor")
    , AbstractSceneEffectTool({int(Effect::Crop::TYPE_ID)}, parent)
    , m_panel(std::make_unique<Ui_CropControlPanel>())
    , m_cropTool(new CropSceneTool(CropSceneTool::FreeAspect, this))
{
    m_panel->setupUi(this);
    connect(m_panel->applyButton, &QPushButton::clicked, this, &AbstractSceneTool::doneApply);

    // The scene takes the picture's size with its transposition but without the crop being edited.
    sceneEditor().setSceneSizeDelegate(clipSizeDelegate({int(Effect::Crop::TYPE_ID)}));
    sceneEditor().enableBackgroundPreview(true);
    // The picture item carries the clip's picture; the scene's own background stays clear.
    setPictureItemBackground([this] { return updatePixmap(); }, [this] { return m_sceneRect.size(); });

    connect(m_cropTool, &CropSceneTool::changed, this, &AbstractSceneTool::scheduleApply);
    connect(m_panel->angleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &CropControlEditor::onAngleEdited);
    connect(m_panel->angleSlider, &QSlider::valueChanged, this, &CropControlEditor::onSliderMoved);
}

CropControlEditor::~CropControlEditor()
{
    m_viewMarginGuard.reset();
    m_cachedCrop.reset();
    delete m_cropTool;
    m_cropTool = nullptr;
    m_frame = nullptr;
    m_picture = nullptr;
}

void CropControlEditor::retranslate()
{
    m_panel->retranslateUi(this);
}

void CropControlEditor::onAngleEdited(double degrees)
{
    m_cropTool->setAngle(degrees);
    // std::lround rounds halves away from zero.
    int const tenths = int(std::lround(degrees * 10));
    if (m_panel->angleSlider->value() != tenths)
        m_panel->angleSlider->setValue(tenths);
}

void CropControlEditor::onSliderMoved(int tenths)
{
    double const degrees = tenths / 10.0;
    if (m_panel->angleSpinBox->value() != degrees)
        m_panel->angleSpinBox->setValue(degrees);
}

QRectF CropControlEditor::currentSceneRect() const
{
    SceneHelper const* helper = sceneHelper();
    return helper && helper->scene() ? helper->scene()->sceneRect() : QRectF(0, 0, 0, 0);
}

bool CropControlEditor::hasSignificantChanges(Effect::Crop const* effect) const
{
    QRectF const rect = currentSceneRect();
    if (!fuzzyEqual(rect.x(), m_sceneRect.x()) || !fuzzyEqual(rect.y(), m_sceneRect.y())
        || !fuzzyEqual(rect.width(), m_sceneRect.width()) || !fuzzyEqual(rect.height(), m_sceneRect.height()))
        return true;
    if (!effect || !m_cachedCrop)
        return true;
    return !fuzzyEqual(effect->transform, m_cachedCrop->transform);
}

void CropControlEditor::load()
{
    auto const* current = dynamic_cast<Effect::Crop const*>(getCurrentEffect());
    if (!hasSignificantChanges(current))
        return;
    SceneHelper* helper = sceneHelper();
    QRectF const rect = currentSceneRect();
    bool const sizeChanged
        = !fuzzyEqual(rect.width(), m_sceneRect.width()) || !fuzzyEqual(rect.height(), m_sceneRect.height());

    std::unique_ptr<Effect::Crop> working;
    if (current) {
        working = deepCopy(*current);
    } else {
        working = std::make_unique<Effect::Crop>();
        // A picture of another shape than the project's frame opens with the frame's shape.
        auto const& videos = sceneEditor().Media::View<Media::Video>::knownObjects();
        Media::Video const* video = videos.empty() ? nullptr : videos.begin()->first;
        if (video && rect.height() > 0 && video->height > 0 && video->aspectY > 0) {
            double const sceneRatio = rect.width() / rect.height();
            double const videoRatio = double(video->width) * video->aspectX / (double(video->height) * video->aspectY);
            if (videoRatio > 0 && !fuzzyEqual(sceneRatio, videoRatio)) {
                double const v = sceneRatio / videoRatio;
                QTransform const scale = v > 1 ? QTransform::fromScale(v, 1) : QTransform::fromScale(1, 1 / v);
                working->transform = Types::Transform::fromQTransform(scale);
            }
        }
    }
    m_cachedCrop = std::move(working);
    m_sceneRect = rect;

    QPixmap picture;
    if (sizeChanged || !m_picture) {
        sceneEditor().scheduleBackground();
        picture = QPixmap(int(rect.width()), int(rect.height()));
        picture.fill(Qt::transparent);
    } else {
        picture = m_picture->pixmap();
    }

    auto const lock = lockApply();
    resetScene();
    if (!helper)
        return;

    m_frame = new FrameItem;
    m_picture = new PixmapItem(picture);
    m_frame->setStylingObject(helper->stylingObject());
    m_picture->setStylingObject(helper->stylingObject());

    m_frame->setRect(m_picture->sceneBoundingRect());
    // Centred as QRect::center() halves: in integers, truncated.
    QRect const pixels = picture.rect();
    QPointF const position(m_sceneRect.x() + m_sceneRect.width() / 2 - (pixels.left() + pixels.right()) / 2,
        m_sceneRect.y() + m_sceneRect.height() / 2 - (pixels.top() + pixels.bottom()) / 2);
    m_picture->setPos(position);
    m_frame->setPos(position);
    m_frame->setGridVisible(true);
    m_frame->update();

    m_cropTool->load(helper, m_picture, m_frame, m_cachedCrop->transform.toQTransform());
    m_picture->setShading(m_frame, PixmapItem::ShadeOutside);
    m_picture->setBoundsVisible(false);

    double const padding = helper->viewPadding();
    helper->setViewPadding(0.1);
    m_viewMarginGuard
        = std::make_unique<Vorlix::Core::ScopedFunctionCall>([guarded = QPointer<SceneHelper>(helper), padding] {
              if (guarded)
                  guarded->setViewPadding(padding);
          });

    double angle = m_cropTool->angle();
    if (angle > 180)
        angle -= 360;
    m_panel->angleSpinBox->setValue(angle);
    // The spin box clamps; the tool then takes the clamped angle even when the box showed it already.
    if (!fuzzyEqual(m_cropTool->angle(), m_panel->angleSpinBox->value()))
        m_cropTool->setAngle(m_panel->angleSpinBox->value());
}

void CropControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    // An unloaded scene holds no edit: its transform would be a stale or an identity crop.
    if (!clip || !m_frame || !m_picture)
        return;
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!agent)
        return;
    auto* crop = new Effect::Crop;
    crop->transform = Types::Transform::fromQTransform(m_cropTool->transform());
    m_cachedCrop = deepCopy(*crop);
    // The timeline keeps the last effect of each unique id: this crop replaces the clip's earlier one.
    auto chain = agent->change(clip);
    chain->effects.push_back(crop);
}

void CropControlEditor::reset()
{
    resetScene();
    m_cachedCrop.reset();
}

void CropControlEditor::resetScene()
{
    // The margin guard marks a loaded scene also when the scene's owner has deleted the items.
    if (!m_frame && !m_picture && !m_viewMarginGuard)
        return;
    // The helper owns the items from the crop tool's load on; the tool's reset disposes of them.
    m_cropTool->reset();
    m_frame = nullptr;
    m_picture = nullptr;
    m_viewMarginGuard.reset();
}

bool CropControlEditor::updatePixmap()
{
    if (m_updating)
        return false;
    Vorlix::Util::ScopedFlagInvert const updating(m_updating);
    if (!m_picture)
        return false;
    std::unique_ptr<Types::Image> const image = currentClipPicture({kTransposeEffect});
    if (!image)
        return false;
    // The snapshot may have let the scene go, and the picture with it.
    if (sceneClient()->isInUse() && m_picture)
        m_picture->setPixmap(image->scaled(
            QSize(int(m_sceneRect.width()), int(m_sceneRect.height())), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}
