#include "SceneTools/ChromaKeyControlEditor.h"

#include "ui_ChromaKeyControlPanel.h"

#include "Composition/Range.h"
#include "Editor/Object.h"
#include "Effect/ChromaKey.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Statistics/BroadcastingHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"
#include "Types/Image.h"

#include <libVQtUi/WidgetColorPickerButton.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QAction>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace {

// The background shows the clip without its key, so that the user picks from the original colours,
// and without what would move or fade the picture away from the scene's frame.
constexpr unsigned int s_fixVerticalVideoUniqueId = 60;
std::set<unsigned int> const s_excludedUniqueIds {Effect::ChromaKey::TYPE_ID, Effect::Opacity::TYPE_ID,
    s_fixVerticalVideoUniqueId, Effect::PictureInPicture::UNIQUE_ID};

// Keys are stored opaque: the key colour's alpha has no meaning to the effect.
uint32_t opaqueArgb(QColor const& colour)
{
    return uint32_t(colour.rgb()) | 0xff000000u;
}

} // namespace

bool isEqual(Effect::ChromaKey const& first, Effect::ChromaKey const& second)
{
    return first.isEqual(second);
}

ChromaKeyControlEditor::ChromaKeyControlEditor(QWidget* parent)
    : PubSub::Agent("ChromaKeyControlEditor")
    , AbstractSceneEffectTool({int(Effect::ChromaKey::TYPE_ID)}, parent)
    , m_panel(std::make_unique<Ui_ChromaKeyControlPanel>())
    , m_broadcaster(
          std::make_unique<Statistics::BroadcastingHelper<Effect::ChromaKey>>(static_cast<PubSub::Agent const&>(*this)))
{
    m_panel->setupUi(this);
    Ui_ChromaKeyControlPanel& ui = *m_panel;

    struct Range
    {
        QSlider* slider;
        QSpinBox* spinBox;
        int maximum;
    };
    for (Range const& range : {Range {ui.toleranceSlider, ui.toleranceSpinBox, 90},
             Range {ui.noiseSlider, ui.noizeSpinBox, 256}, Range {ui.harshnessSlider, ui.harshnessSpinBox, 99},
             Range {ui.transparencySlider, ui.transparencySpinBox, 99}}) {
        range.slider->setRange(0, range.maximum);
        range.spinBox->setRange(0, range.maximum);
        QSlider* slider = range.slider;
        connect(slider, &QSlider::valueChanged, slider,
            [slider](int value) { slider->setToolTip(QString::number(value)); });
    }

    enablePersistentScene(false);

    // The scene is held only while the user picks.
    Vorlix::Gui::WidgetColorPickerButton* picker = ui.colorPicker;
    connect(picker, &Vorlix::Gui::WidgetColorPickerButton::pickingStarted, sceneClient(), &ExclusiveClient::use);
    connect(picker, &Vorlix::Gui::WidgetColorPickerButton::pickingFinished, sceneClient(), &ExclusiveClient::finalize);
    connect(sceneClient(), &ExclusiveClient::intercepted, picker, &Vorlix::Gui::WidgetColorPickerButton::stopPicking);
    connect(sceneClient(), &ExclusiveClient::otherClientAppeared, this, &AbstractSceneTool::done);

    connect(ui.applyButton, &QPushButton::clicked, this, &AbstractSceneTool::doneApply);
    connect(picker, &Vorlix::Gui::WidgetColorPickerButton::colorChanged, this, &AbstractSceneTool::scheduleApply);
    for (QSlider* slider : {ui.toleranceSlider, ui.noiseSlider, ui.harshnessSlider, ui.transparencySlider})
        connect(slider, &QSlider::valueChanged, this, &AbstractSceneTool::scheduleApply);

    // The previous record is a copy that lives only while the signal is emitted.
    connect(
        this, &AbstractSceneTool::editorChanged, this,
        [this](Editor::Object const* current, Editor::Object const* previous) {
            if (!current || !previous || current->clips != previous->clips)
                m_autoPick = true;
        },
        Qt::DirectConnection);

    sceneEditor().setSceneSizeDelegate(clipSizeDelegate({}));
    sceneEditor().setBackgroundDelegate([this](Timeline::Clip const* clip, long long) { return background(clip); });

    connect(activityAction(), &QAction::toggled, this, [this](bool on) {
        if (!on)
            m_broadcaster->send();
    });
}

ChromaKeyControlEditor::~ChromaKeyControlEditor() = default;

void ChromaKeyControlEditor::retranslate()
{
    m_panel->retranslateUi(this);
}

std::unique_ptr<Types::Image const> ChromaKeyControlEditor::background(Timeline::Clip const* clip) const
{
    if (!clip || !clip->range)
        return nullptr;
    auto* self = const_cast<ChromaKeyControlEditor*>(this);
    return self->requestSnapshot(clip->range, SceneEditor::clipEditTime(clip), false, s_excludedUniqueIds, {},
        Composition::RangeSnapshotRequest::None);
}

bool ChromaKeyControlEditor::validateCache(Effect::ChromaKey const* key) const
{
    if (key && m_cachedKey && isEqual(*key, *m_cachedKey))
        return true;
    m_cachedKey = key ? std::make_unique<Effect::ChromaKey>(*key) : nullptr;
    return false;
}

void ChromaKeyControlEditor::load()
{
    Ui_ChromaKeyControlPanel& ui = *m_panel;
    SceneHelper* helper = sceneHelper();
    if (!ui.colorPicker->targetWidget() && helper && helper->scene() && !helper->scene()->views().isEmpty())
        ui.colorPicker->setTargetWidget(helper->scene()->views().first());

    auto const* key = dynamic_cast<Effect::ChromaKey const*>(getCurrentEffect());
    if (validateCache(key))
        return;

    Effect::ChromaKey const defaults;
    Effect::ChromaKey const& values = key ? *key : defaults;
    {
        auto lock = lockApply();
        ui.colorPicker->setColor(QColor::fromRgba(values.color));
        ui.toleranceSlider->setValue(values.hueTolerance);
        ui.noiseSlider->setValue(values.noiseLevel);
        ui.harshnessSlider->setValue(values.harshness);
        ui.transparencySlider->setValue(values.transparency);
        // On the next turn, once the scene editor has painted the background; not if the tool was put
        // away meanwhile, or picking would hold the scene and eat the user's next click on the player.
        if (!key && m_autoPick) {
            QTimer::singleShot(0, ui.colorPicker, [this] {
                Editor::Object const* object = editorObject();
                if (object->enabled && !object->clips.empty())
                    m_panel->colorPicker->startPicking();
            });
        }
        m_autoPick = false;
    }
}

void ChromaKeyControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!clip || !agent)
        return;
    Ui_ChromaKeyControlPanel const& ui = *m_panel;
    auto key = std::make_unique<Effect::ChromaKey>();
    key->color = opaqueArgb(ui.colorPicker->color());
    key->hueTolerance = ui.toleranceSlider->value();
    key->noiseLevel = ui.noiseSlider->value();
    key->harshness = ui.harshnessSlider->value();
    key->transparency = ui.transparencySlider->value();
    m_cachedKey = std::make_unique<Effect::ChromaKey>(*key);
    {
        auto chain = agent->change(clip);
        chain->effects.push_back(key.release());
    }
    m_broadcaster->setTransmitted(*m_cachedKey);
}

void ChromaKeyControlEditor::reset()
{
    m_panel->colorPicker->stopPicking();
    m_cachedKey.reset();
}

void ChromaKeyControlEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && isEnabled())
        m_autoPick = true;
    AbstractSceneEffectTool::changeEvent(event);
}

void ChromaKeyControlEditor::showEvent(QShowEvent* event)
{
    AbstractSceneEffectTool::showEvent(event);
    m_autoPick = true;
}
