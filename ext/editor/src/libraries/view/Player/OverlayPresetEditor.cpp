#include "Player/OverlayPresetEditor.h"

#include "ui_OverlayPresetEditor.h"

#include "Player/Overlay/AbstractItemEditor.h"
#include "Player/Overlay/SvgEditor.h"
#include "Player/Overlay/TimerEditor.h"
#include "Player/Overlay/TitleEditor.h"
#include "Player/Overlay/VideoItemEditor.h"
#include "Player/OverlayState.h"

#include "Composition/Range.h"
#include "Dialog.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Translation/Translator.h"
#include "Types/Image.h"
#include "UserOverlayPresets.h"

#include <Util/Scheduler.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QScopedValueRollback>
#include <QTime>

#include <algorithm>
#include <set>

namespace {

QByteArray const kCommon("common");
QByteArray const kSave("save");

// The time of day that shows a duration; the edit cannot show a day or more.
QTime timeOf(long long ms)
{
    ms = std::clamp<long long>(ms, 0, 24LL * 3600000 - 1);
    return QTime(int(ms / 3600000), int(ms % 3600000 / 60000), int(ms % 60000 / 1000), int(ms % 1000));
}

long long msOf(QTime const& time)
{
    return time.hour() * 3600000LL + time.minute() * 60000LL + time.second() * 1000LL + time.msec();
}

// The scripts whose items have no speed to set.
bool hasNoSpeed(std::string const& scriptId)
{
    return scriptId == "CalloutStandard" || scriptId == "Timer";
}

} // namespace

char const* const OverlayPresetEditor::FEATURE_TYPE_PROPERTY = "featureType";

QByteArray OverlayPresetEditor::featureType(QObject const* object)
{
    return object ? object->property(FEATURE_TYPE_PROPERTY).toByteArray() : QByteArray();
}

AbstractItemEditor* OverlayPresetEditor::createEditor(Overlay::Item const& item)
{
    switch (item.type) {
    case Overlay::Item::Text:
        return new TitleEditor;
    case Overlay::Item::Svg:
        if (item.features & 1)
            return new SvgEditorT<Ui::SeparateOutlineColorPanel>;
        return new SvgEditorT<Ui::BuiltInColorPanel>;
    case Overlay::Item::Timer:
        return new TimerEditor;
    case Overlay::Item::Video:
        return new VideoItemEditor;
    }
    return nullptr;
}

OverlayPresetEditor::OverlayPresetEditor(QWidget* parent)
    : PubSub::Agent("OverlayPresetEditor")
    , AbstractPlayerPanel(parent)
    , m_form(std::make_unique<Ui_OverlayPresetEditor>())
    , m_loadScheduler(
          std::make_unique<Vorlix::Util::Scheduler<OverlayPresetEditor>>(this, &OverlayPresetEditor::scheduledLoad, 0))
{
    m_form->setupUi(this);
    m_form->timeEdit->setMinimumTime(QTime(0, 0, 0, 10));
    m_form->animationSpeed->setRange(10, 500);
    updateSpeedTip();

    connect(m_form->timeEdit, &QTimeEdit::timeChanged, this, &OverlayPresetEditor::onDurationChanged);
    connect(m_form->animationSpeed, &QSlider::valueChanged, this, &OverlayPresetEditor::onSpeedChanged);
    connect(m_form->pushButtonApply, &QAbstractButton::clicked, this, &OverlayPresetEditor::done);
    connect(m_form->pushButtonSave, &QAbstractButton::clicked, this, &OverlayPresetEditor::saveCurrentPreset);
    connect(m_form->presetName, &QLineEdit::returnPressed, m_form->pushButtonSave, &QAbstractButton::click);

    registerFeatures();
    connect(m_form->tabGroup, &QButtonGroup::idToggled, this, &OverlayPresetEditor::onTabToggled);

    sceneEditor().setBackgroundDelegate(
        [this](Timeline::Clip const* clip, long long time) { return background(clip, time); });
    connect(&sceneEditor(), &SceneEditor::sceneHelperChanged, this, &OverlayPresetEditor::onSceneHelperChanged);
    onSceneHelperChanged(nullptr, sceneEditor().sceneHelper());
}

OverlayPresetEditor::~OverlayPresetEditor()
{
    reset();
    sceneEditor().setBackgroundDelegate({});
    disconnect(&sceneEditor(), nullptr, this, nullptr);
    onSceneHelperChanged(m_trackedHelper, nullptr);
    m_loadScheduler.reset();
}

void OverlayPresetEditor::registerFeatures()
{
    struct Entry
    {
        QToolButton* button;
        QWidget* page;
        QStackedWidget* stack;
        QWidget* separator;
    };
    Entry const entries[] = {
        {m_form->commonSettingsButton, m_form->commonSettingsPage, m_form->customCommonStackedWidget, nullptr},
        {m_form->textSettingsButton, m_form->textSettingsPage, m_form->textStackedWidget, m_form->textSeparator},
        {m_form->colorSettingsButton, m_form->colorSettingsPage, m_form->colorStackedWidget, m_form->colorSeparator},
        {m_form->timerSettingsButton, m_form->timerSettingsPage, m_form->timerStackedWidget, m_form->timerSeparator},
        {m_form->videoSettingsButton, m_form->videoSettingsPage, m_form->videoStackedWidget, m_form->videoSeparator},
        {m_form->saveSettingsButton, m_form->saveSettingsPage, nullptr, m_form->saveSeparator},
    };
    for (Entry const& entry : entries) {
        m_features[featureType(entry.button)] = Feature {entry.button, entry.page, entry.stack, entry.separator};
        m_form->tabGroup->setId(entry.button, m_form->stackedPanels->indexOf(entry.page));
    }
    m_form->tabGroup->setExclusive(true);
}

void OverlayPresetEditor::onTabToggled(int id, bool)
{
    m_form->stackedPanels->setCurrentIndex(id);
    bool const save = id == m_form->stackedPanels->indexOf(m_form->saveSettingsPage);
    m_form->buttonStackedWidget->setCurrentWidget(save ? m_form->saveButtonPage : m_form->applyButtonPage);
}

void OverlayPresetEditor::onDurationChanged()
{
    int const ms = int(msOf(m_form->timeEdit->time()));
    for (auto const& [index, editor] : m_editors)
        editor->setPresetDuration(ms);
    if (!m_loading)
        scheduleApply();
}

void OverlayPresetEditor::updateSpeedTip()
{
    m_form->animationSpeed->setToolTip(tr("%1x").arg(m_form->animationSpeed->value() / 100.0, 0, 'f', 2));
}

void OverlayPresetEditor::onSpeedChanged()
{
    updateSpeedTip();
    if (!m_loading)
        scheduleApply();
}

void OverlayPresetEditor::onSceneHelperChanged(SceneHelper* previous, SceneHelper* current)
{
    if (previous && previous->scene())
        disconnect(previous->scene(), nullptr, this, nullptr);
    m_trackedHelper = current;
    if (current && current->scene())
        connect(
            current->scene(), &QGraphicsScene::selectionChanged, this, &OverlayPresetEditor::processSelectionChange);
}

std::unique_ptr<Types::Image const> OverlayPresetEditor::background(Timeline::Clip const* clip, long long time)
{
    if (!clip || !clip->timeline)
        return nullptr;
    std::set<Composition::Range const*> ranges;
    if (clip->range)
        ranges.insert(clip->range);
    return requestSnapshot(static_cast<Media::Video const*>(clip->timeline), time,
        Composition::CompositionSnapshotRequest::Overlays, std::move(ranges));
}

void OverlayPresetEditor::setEditorFactory(EditorFactory factory)
{
    m_factory = std::move(factory);
}

GroupDecoration* OverlayPresetEditor::selectionDecoration() const
{
    return m_decoration;
}

AbstractItemEditor* OverlayPresetEditor::editorOf(QGraphicsItem* item) const
{
    if (!item)
        return nullptr;
    for (auto const& [editor, index] : m_indices) {
        if (editor->editorItem() == item)
            return editor;
    }
    return nullptr;
}

bool OverlayPresetEditor::canAccept(Timeline::Clip const* clip) const
{
    return clip && clip->overlay;
}

Overlay::Preset const* OverlayPresetEditor::currentPreset() const
{
    Timeline::Clip const* clip = currentClip();
    return clip ? clip->overlay : nullptr;
}

bool OverlayPresetEditor::validateCache(OverlayState const* state) const
{
    return m_cache && state && *m_cache == *state;
}

long long OverlayPresetEditor::editedDuration() const
{
    return msOf(m_form->timeEdit->time());
}

void OverlayPresetEditor::load()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return;
    sceneEditor().sceneClient()->use();
    // A clip that left its timeline (or never had one) has no length to show.
    if (!clip->timeline || !clip->overlay)
        return;
    auto const timing = clip->timeline->clips.find(clip);
    if (timing == clip->timeline->clips.end())
        return;

    auto state = std::make_unique<OverlayState>();
    state->preset = *clip->overlay;
    state->preset.items.clear();
    state->duration = timing->second.duration;
    int index = 0;
    for (Overlay::Item const& item : clip->overlay->items)
        state->items.emplace(++index, item);

    if (validateCache(state.get())) {
        // A new length alone rebuilds nothing, but is shown, or the next apply would write the old one back.
        if (m_cache->duration != state->duration) {
            m_cache->duration = state->duration;
            QScopedValueRollback<bool> const loading(m_loading, true);
            m_form->timeEdit->setTime(timeOf(state->duration));
        }
        return;
    }
    m_cache = std::move(state);
    m_loadScheduler->schedule();
}

bool OverlayPresetEditor::sameEditorKind(Overlay::Item const& a, Overlay::Item const& b)
{
    if (a.type != b.type)
        return false;
    return a.type != Overlay::Item::Svg || (a.features & 1) == (b.features & 1);
}

QStackedWidget* OverlayPresetEditor::stackOf(QWidget* page) const
{
    auto const found = m_features.find(featureType(page));
    return found != m_features.end() ? found->second.stack : nullptr;
}

void OverlayPresetEditor::dropEditor(int index)
{
    auto const found = m_editors.find(index);
    if (found == m_editors.end())
        return;
    AbstractItemEditor* editor = found->second;
    m_editors.erase(found);
    m_indices.erase(editor);
    // Off the decoration before its item goes.
    if (QGraphicsItem* item = editor->editorItem(); item && item->isSelected())
        item->setSelected(false);
    for (QWidget* page : editor->settingsPages()) {
        if (QStackedWidget* stack = stackOf(page)) {
            stack->removeWidget(page);
            // Unowned again: the editor deletes the pages no host holds.
            page->setParent(nullptr);
        }
    }
    delete editor;
}

void OverlayPresetEditor::scheduledLoad()
{
    if (!sceneEditor().sceneClient()->isInUse() || !m_cache)
        return;
    QScopedValueRollback<bool> const loading(m_loading, true);
    SceneHelper* helper = sceneEditor().sceneHelper();

    // Items that are gone take their editors with them.
    std::vector<int> vanished;
    for (auto const& [index, editor] : m_editors) {
        if (!m_cache->items.count(index))
            vanished.push_back(index);
    }
    for (int index : vanished)
        dropEditor(index);

    std::vector<std::pair<int, QGraphicsItem*>> added;
    std::vector<std::pair<int, QGraphicsItem*>> addedTexts;
    EditorFactory const& factory = m_factory ? m_factory : EditorFactory(&OverlayPresetEditor::createEditor);
    for (auto const& [index, item] : m_cache->items) {
        auto const existing = m_editors.find(index);
        if (existing != m_editors.end()) {
            if (sameEditorKind(existing->second->item(), item)) {
                existing->second->load(item);
                continue;
            }
            dropEditor(index);
        }
        AbstractItemEditor* editor = factory(item);
        if (!editor)
            continue;
        editor->setEditable(item.editable);
        editor->setSceneHelper(helper);
        for (QWidget* page : editor->settingsPages()) {
            if (QStackedWidget* stack = stackOf(page))
                stack->addWidget(page);
        }
        editor->edit(&item);
        if (QGraphicsItem* sceneItem = editor->editorItem()) {
            sceneItem->hide();
            sceneItem->setZValue(index);
            added.emplace_back(index, sceneItem);
            if (item.type == Overlay::Item::Text)
                addedTexts.emplace_back(index, sceneItem);
        }
        m_editors[index] = editor;
        m_indices[editor] = index;
        connect(editor, &AbstractItemEditor::changed, this, &OverlayPresetEditor::scheduleApply);
    }

    int const ms = int(editedDuration());
    for (auto const& [index, editor] : m_editors)
        editor->setPresetDuration(ms);
    m_form->timeEdit->setTime(timeOf(m_cache->duration));
    // Rounded: a speed like 1.15 is 114.999... hundredths, and truncating it would write 1.14 back.
    m_form->animationSpeed->setValue(qRound(m_cache->preset.scriptSpeed * 100.0));
    m_form->presetName->setText(Translator::translate(m_cache->preset.tag));

    for (auto const& [index, sceneItem] : added)
        sceneItem->show();
    QGraphicsScene* scene = helper ? helper->scene() : nullptr;
    if (!added.empty() && scene && scene->selectedItems().isEmpty()) {
        if (!addedTexts.empty()) {
            addedTexts.front().second->setSelected(true);
        } else {
            for (auto const& [index, sceneItem] : added)
                sceneItem->setSelected(true);
        }
    }
    updateControlVisibility();
}

void OverlayPresetEditor::apply()
{
    m_cache.reset();
    Timeline::Clip const* clip = currentClip();
    if (!clip || !clip->timeline || m_editors.empty())
        return;
    auto const timing = clip->timeline->clips.find(clip);
    Message::View<Timeline::Clip>* clipView = clipAgent();
    Timeline::View* timelineView = agent();
    if (timing == clip->timeline->clips.end() || !clipView || !timelineView)
        return;

    auto state = std::make_unique<OverlayState>();
    if (clip->overlay)
        state->preset = *clip->overlay;
    state->preset.items.clear();
    // Items no editor stands for (kinds without one) stay as they are, where they are.
    if (clip->overlay) {
        int index = 0;
        for (Overlay::Item const& item : clip->overlay->items) {
            ++index;
            if (!m_editors.count(index))
                state->items.emplace(index, item);
        }
    }
    for (auto const& [index, editor] : m_editors)
        state->items[index] = editor->store();
    state->duration = editedDuration();
    state->preset.scriptSpeed = m_form->animationSpeed->value() / 100.0;

    auto* preset = new Overlay::Preset(state->preset);
    for (auto const& [index, item] : state->items)
        preset->items.push_back(item);
    {
        auto chain = clipView->change(clip);
        chain->overlay = preset;
    }
    m_cache = std::move(state);
    Timeline::Object const* timeline = clip->timeline;
    auto chain = static_cast<Message::View<Timeline::Object>*>(timelineView)->change(timeline);
    auto const edited = chain->clips.find(clip);
    if (edited != chain->clips.end())
        edited->second.duration = m_cache->duration;
}

void OverlayPresetEditor::reset()
{
    SceneHelper* helper = sceneEditor().sceneHelper();
    if (helper && helper->scene())
        helper->scene()->clearSelection();
    if (m_decoration)
        processSelectionChange();
    while (!m_editors.empty())
        dropEditor(m_editors.begin()->first);
    m_editors.clear();
    m_indices.clear();
    m_cache.reset();
}

void OverlayPresetEditor::processSelectionChange()
{
    QList<QGraphicsItem*> selected;
    for (auto const& [index, editor] : m_editors) {
        QGraphicsItem* item = editor->editorItem();
        if (item && item->isSelected())
            selected << item;
    }

    SceneHelper* helper = sceneEditor().sceneHelper();
    if (m_decoration) {
        disconnect(m_decoration, nullptr, this, nullptr);
        m_decoration->clear();
        if (helper)
            helper->deleteItemLater(m_decoration);
        else
            m_decoration->deleteLater();
        m_decoration = nullptr;
    }

    AbstractItemEditor* current = selected.size() == 1 ? editorOf(selected.front()) : nullptr;
    if (!selected.isEmpty() && helper) {
        auto* decoration = new GroupDecoration;
        helper->addItem(decoration);
        QList<AbstractTool*> tools;
        if (current)
            tools = current->createTools(decoration);
        if (tools.isEmpty()) {
            tools << new RotationTool(decoration)
                  << new ScaleTool(
                         {Qt::TopLeftSection, Qt::BottomRightSection, Qt::TopRightSection, Qt::BottomLeftSection},
                         ScaleTool::KeepAspect, decoration);
        }
        decoration->setTools(tools);
        decoration->setStylingObject(helper->stylingObject());
        decoration->setItems(selected);
        decoration->setBoundsVisible(true);
        connect(decoration, &GroupDecoration::contentEdited, this, &OverlayPresetEditor::scheduleApply);
        m_decoration = decoration;
    }

    QList<QWidget*> const pages = current ? current->settingsPages() : QList<QWidget*>();
    std::set<QByteArray> offered;
    for (QWidget* page : pages)
        offered.insert(featureType(page));
    for (auto const& [key, feature] : m_features) {
        if (key == kCommon || key == kSave)
            continue;
        bool const enabled = current && offered.count(key);
        feature.button->setEnabled(enabled);
        feature.page->setEnabled(enabled);
    }
    if (!current)
        return;

    for (QWidget* page : pages) {
        if (QStackedWidget* stack = stackOf(page))
            stack->setCurrentWidget(page);
    }
    QByteArray const checked = featureType(m_form->tabGroup->checkedButton());
    if (checked != kSave && (!offered.count(checked) || !current->isEditable()))
        m_form->commonSettingsButton->setChecked(true);
    if (!(offered.count(kCommon) && current->isEditable())) {
        Overlay::Preset const* preset = m_cache ? &m_cache->preset : currentPreset();
        bool const empty = preset && hasNoSpeed(preset->scriptId);
        m_form->customCommonStackedWidget->setCurrentWidget(empty ? m_form->emptyCommonPage : m_form->speedCommonPage);
    }
}

void OverlayPresetEditor::updateControlVisibility()
{
    std::set<QByteArray> offered;
    for (auto const& [index, editor] : m_editors) {
        for (QWidget* page : editor->settingsPages())
            offered.insert(featureType(page));
    }
    Overlay::Preset const* preset = currentPreset();
    for (auto const& [key, feature] : m_features) {
        if (key == kCommon)
            continue;
        bool const visible = key == kSave ? preset && preset->type == 1 : offered.count(key) != 0;
        feature.button->setVisible(visible);
        if (feature.separator)
            feature.separator->setVisible(visible);
    }
}

void OverlayPresetEditor::saveCurrentPreset()
{
    if (Overlay::saveUserPreset(currentPreset(), m_form->presetName->text())) {
        m_form->commonSettingsButton->setChecked(true);
        done();
        return;
    }
    Dialog::showWarning(tr("Save error"), tr("Can't store the item"));
}

void OverlayPresetEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_form->retranslateUi(this);
        updateSpeedTip();
        for (auto const& [index, editor] : m_editors)
            editor->retranslate();
    }
    AbstractPlayerPanel::changeEvent(event);
}
