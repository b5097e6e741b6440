#include "Tools/GeneralSettingsEditor.h"

#include "ui_GeneralControlPanel.h"

#include "Editor/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Tools/DurationEditor.h"
#include "Tools/FadeEditor.h"
#include "Tools/OpacityEditor.h"
#include "Tools/ReverseEditor.h"
#include "Tools/SpeedEditor.h"
#include "Tools/VolumeEditor.h"

#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <map>
#include <utility>

namespace GeneralSettings {

// The widgets of one row of the form: they share one enabled state, so that an editor enabling or
// disabling its main widget takes the label and the spin box of its row along. The state shared is the
// one set on a widget itself: a widget disabled while the panel is disabled reports no change, and the
// panel's own enabling reaches every widget without being a change of the row.
class EditableHandler : public QObject
{
public:
    EditableHandler(std::vector<QWidget*> widgets, QObject* parent)
        : QObject(parent)
        , m_widgets(std::move(widgets))
    {
        for (QWidget* widget : m_widgets) {
            m_own.push_back(ownState(widget));
            widget->installEventFilter(this);
        }
    }

    void setGroupVisible(bool visible)
    {
        for (QWidget* widget : m_widgets)
            widget->setVisible(visible);
    }

    // Spreads a state set on one widget of the row to the others, also when no event told of it.
    void sync()
    {
        for (std::size_t i = 0; i < m_widgets.size(); ++i) {
            if (ownState(m_widgets[i]) != m_own[i]) {
                follow(i);
                return;
            }
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            sync();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool ownState(QWidget* widget) { return !widget->testAttribute(Qt::WA_ForceDisabled); }

    void follow(std::size_t leader)
    {
        bool const enabled = ownState(m_widgets[leader]);
        for (std::size_t i = 0; i < m_widgets.size(); ++i) {
            QWidget* widget = m_widgets[i];
            if (i != leader) {
                // Off while it changes, or the follower's own change would come back here.
                widget->removeEventFilter(this);
                widget->setEnabled(enabled);
                widget->installEventFilter(this);
            }
            m_own[i] = enabled;
        }
    }

    std::vector<QWidget*> m_widgets;
    std::vector<bool> m_own;
};

} // namespace GeneralSettings

using GeneralSettings::EditableHandler;

namespace {

void updatePercentTip(QSlider* slider)
{
    slider->setToolTip(QString::number(slider->value()) + QStringLiteral("%"));
}

void updateSecondsTip(VDoubleSlider* slider)
{
    slider->setToolTip(QString::number(slider->doubleValue(), 'g', 6) + GeneralSettingsEditor::tr(" sec"));
}

} // namespace

GeneralSettingsEditor::GeneralSettingsEditor(int mode, QWidget* parent)
    : AbstractTimelineTool(parent, {}, AlwaysActive)
    , m_ui(std::make_unique<Ui_GeneralControlPanel>())
    , m_mode(mode)
{
    m_ui->setupUi(this);
    m_ui->gridLayout->setColumnMinimumWidth(0, 97);

    for (QSlider* slider : {static_cast<QSlider*>(m_ui->speedSlider), static_cast<QSlider*>(m_ui->volumeSlider),
             static_cast<QSlider*>(m_ui->opacitySlider)}) {
        connect(slider, &QSlider::valueChanged, this, [slider] { updatePercentTip(slider); });
        updatePercentTip(slider);
    }
    for (VDoubleSlider* slider : {m_ui->fadeInSlider, m_ui->fadeOutSlider}) {
        connect(slider, &VDoubleSlider::doubleValueChanged, this, [slider] { updateSecondsTip(slider); });
        updateSecondsTip(slider);
    }

    auto group = [this](std::vector<QWidget*> widgets) {
        m_groups.push_back(new EditableHandler(std::move(widgets), this));
        return m_groups.back();
    };
    group({m_ui->volumeSlider, m_ui->volumeLabel, m_ui->volumeSpinBox});
    group({m_ui->speedSlider, m_ui->speedLabel, m_ui->speedSpinBox});
    EditableHandler* opacity = group({m_ui->opacitySlider, m_ui->opacityLabel, m_ui->opacitySpinBox});
    EditableHandler* duration = group({m_ui->durationEdit, m_ui->durationLabel});
    group({m_ui->fadeInSlider, m_ui->fadeInSpinBox, m_ui->fadeInLabel});
    group({m_ui->fadeOutSlider, m_ui->fadeOutSpinBox, m_ui->fadeOutLabel});
    group({m_ui->normalizeLabel, m_ui->normalize});
    group({m_ui->reverseLabel, m_ui->reverse});
    if (!(m_mode & Video)) {
        opacity->setGroupVisible(false);
        duration->setGroupVisible(false);
    }

    Editor::Object const* object = editor();
    m_editors = {
        new SpeedEditor(m_ui->speedSlider, object, this),
        new VolumeEditor(m_ui->volumeSlider, m_ui->muteButton, m_ui->normalize, object, this),
        new OpacityEditor(m_ui->opacitySlider, object, this),
        new DurationEditor(m_ui->durationEdit, object, this),
        new ReverseEditor(m_ui->reverse, object, this),
        new FadeInEditor(m_ui->fadeInSlider, m_ui->fadeInSpinBox, object, this),
        new FadeOutEditor(m_ui->fadeOutSlider, m_ui->fadeOutSpinBox, object, this),
    };
    for (AbstractPropertyEditor* propertyEditor : m_editors)
        connect(propertyEditor, &AbstractPropertyEditor::scheduleApplyRequested, this,
            &GeneralSettingsEditor::scheduleApply);

    connect(this, &ToolPanel::stateChanged, this, [this] {
        Editor::Object const* object = editor();
        ClipSet const clips = object ? object->clips : ClipSet();
        for (AbstractPropertyEditor* propertyEditor : m_editors)
            propertyEditor->setClips(clips);
        syncGroups();
    });
    // The editors set a fade slider with its signals blocked when the spin box changes.
    for (auto [slider, spinBox] :
        {std::pair(m_ui->fadeInSlider, m_ui->fadeInSpinBox), std::pair(m_ui->fadeOutSlider, m_ui->fadeOutSpinBox)})
        connect(spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [slider = slider] { updateSecondsTip(slider); });

    retranslate();
}

GeneralSettingsEditor::~GeneralSettingsEditor() = default;

void GeneralSettingsEditor::retranslate()
{
    m_ui->retranslateUi(this);
    // The mute button's tooltip belongs to its editor, which hears no language change of its own.
    for (AbstractPropertyEditor* propertyEditor : m_editors) {
        if (auto* volume = qobject_cast<VolumeEditor*>(propertyEditor))
            volume->retranslate();
    }
    if (m_mode & Video)
        setHeaderText(tr("Video Properties"));
    else if (m_mode & Audio)
        setHeaderText(tr("Audio Properties"));
}

bool GeneralSettingsEditor::canAccept(ClipSet const& clips) const
{
    Editor::Object const* object = editor();
    if (!object || !object->timeline || clips.empty())
        return false;
    if (m_mode & Audio)
        return acceptAudio(clips);
    if (m_mode & Video)
        return acceptVideo(clips);
    return false;
}

namespace {

// The given clips the timeline holds, by the track type of their timing; with the masters of the linked
// sound clips.
struct Groups
{
    Groups(Timeline::Object const& timeline, std::set<Timeline::Clip const*> const& clips)
        : timeline(timeline)
    {
        for (Timeline::Clip const* clip : clips) {
            auto const timing = timeline.clips.find(clip);
            if (timing == timeline.clips.end())
                continue;
            int const track = timing->second.track;
            if (track == 16 || track == 32 || track == 48 || track == 64 || track == 96)
                byTrack[track].insert(clip);
        }
        for (Timeline::Clip const* clip : of(48)) {
            auto const link = timeline.links.find(clip);
            if (link != timeline.links.end() && link->second.master && timeline.clips.count(link->second.master))
                masters.insert(link->second.master);
        }
    }

    std::set<Timeline::Clip const*> const& of(int track) const
    {
        static std::set<Timeline::Clip const*> const none;
        auto const found = byTrack.find(track);
        return found != byTrack.end() ? found->second : none;
    }

    int trackOf(Timeline::Clip const* clip) const { return timeline.clips.at(clip).track; }

    // Every clip of `clips` on the track type of the first one (by identity); false for none.
    bool oneTrack(std::set<Timeline::Clip const*> const& clips) const
    {
        if (clips.empty())
            return false;
        int const track = trackOf(*clips.begin());
        return std::all_of(
            clips.begin(), clips.end(), [&](Timeline::Clip const* clip) { return trackOf(clip) == track; });
    }

    // Every clip of `clips` a video clip on `track`.
    bool videoOn(std::set<Timeline::Clip const*> const& clips, int track) const
    {
        return std::all_of(clips.begin(), clips.end(), [&](Timeline::Clip const* clip) {
            return clip->type == Timeline::Clip::VideoClip && trackOf(clip) == track;
        });
    }

    Timeline::Object const& timeline;
    std::map<int, std::set<Timeline::Clip const*>> byTrack;
    std::set<Timeline::Clip const*> masters;
};

std::set<Timeline::Clip const*> joined(std::set<Timeline::Clip const*> a, std::set<Timeline::Clip const*> const& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

bool GeneralSettingsEditor::acceptAudio(ClipSet const& clips) const
{
    Groups const groups(*editor()->timeline, clips);
    std::size_t const n = clips.size();
    if (groups.of(64).size() == n || groups.of(96).size() == n)
        return true;
    if (!groups.of(64).empty() || !groups.of(96).empty() || groups.of(48).empty())
        return false;
    return groups.oneTrack(joined(joined(groups.masters, groups.of(16)), groups.of(32)));
}

bool GeneralSettingsEditor::acceptVideo(ClipSet const& clips) const
{
    Groups const groups(*editor()->timeline, clips);
    std::size_t const n = clips.size();
    std::size_t const sound = groups.of(48).size();
    if (groups.of(16).empty() && groups.of(32).empty())
        return false;
    if (groups.of(16).size() + sound == n)
        return groups.videoOn(joined(groups.masters, groups.of(16)), 16);
    if (groups.of(32).size() + sound == n)
        return groups.videoOn(joined(groups.masters, groups.of(32)), 32);
    return false;
}

void GeneralSettingsEditor::scheduleApply()
{
    if (QObject* requester = sender())
        m_pending.insert(requester);
    AbstractTimelineTool::scheduleApply();
}

void GeneralSettingsEditor::load()
{
    for (AbstractPropertyEditor* propertyEditor : m_editors) {
        if (propertyEditor->clips().empty())
            continue;
        QSignalBlocker const quiet(propertyEditor);
        propertyEditor->load();
    }
    syncGroups();
}

void GeneralSettingsEditor::apply()
{
    QSet<QObject*> const pending = std::exchange(m_pending, {});
    for (QObject* requester : pending) {
        auto const found = std::find(m_editors.begin(), m_editors.end(), requester);
        if (found != m_editors.end() && !(*found)->clips().empty())
            (*found)->apply();
    }
    syncGroups();
}

void GeneralSettingsEditor::reset()
{
    // What was asked for is applied or dropped by now.
    m_pending.clear();
    for (AbstractPropertyEditor* propertyEditor : m_editors) {
        QSignalBlocker const quiet(propertyEditor);
        propertyEditor->reset();
    }
    syncGroups();
}

void GeneralSettingsEditor::syncGroups()
{
    for (EditableHandler* group : m_groups)
        group->sync();
}
