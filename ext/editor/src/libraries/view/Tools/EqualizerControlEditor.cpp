#include "Tools/EqualizerControlEditor.h"

#include "ui_EqualizerBand.h"
#include "ui_EqualizerControlPanel.h"

#include "Editor/Object.h"
#include "Statistics/BroadcastingHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"
#include "Tools/TakenEffects.h"

#include <QAction>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

using Preset = Effect::AudioEqualizer::Preset;

struct PresetEntry
{
    Preset value;
    char const* text;
};

// The combo box's order.
PresetEntry const kPresets[] = {
    {Effect::AudioEqualizer::Custom, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Custom")},
    {Effect::AudioEqualizer::Flat, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Flat")},
    {Effect::AudioEqualizer::VoiceEnhance, QT_TRANSLATE_NOOP("EqualizerControlEditor", "VoiceEnhance")},
    {Effect::AudioEqualizer::MusicEnhance, QT_TRANSLATE_NOOP("EqualizerControlEditor", "MusicEnhance")},
    {Effect::AudioEqualizer::Loudness, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Loudness")},
    {Effect::AudioEqualizer::HumReduction, QT_TRANSLATE_NOOP("EqualizerControlEditor", "HumReduction")},
    {Effect::AudioEqualizer::BassBoost, QT_TRANSLATE_NOOP("EqualizerControlEditor", "BassBoost")},
    {Effect::AudioEqualizer::BassReduce, QT_TRANSLATE_NOOP("EqualizerControlEditor", "BassReduce")},
    {Effect::AudioEqualizer::TrebleBoost, QT_TRANSLATE_NOOP("EqualizerControlEditor", "TrebleBoost")},
    {Effect::AudioEqualizer::TrebleReduce, QT_TRANSLATE_NOOP("EqualizerControlEditor", "TrebleReduce")},
    {Effect::AudioEqualizer::Acoustic, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Acoustic")},
    {Effect::AudioEqualizer::Classical, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Classical")},
    {Effect::AudioEqualizer::Dance, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Dance")},
    {Effect::AudioEqualizer::Deep, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Deep")},
    {Effect::AudioEqualizer::Electronic, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Electronic")},
    {Effect::AudioEqualizer::HipHop, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Hip-hop")},
    {Effect::AudioEqualizer::Jazz, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Jazz")},
    {Effect::AudioEqualizer::Latin, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Latin")},
    {Effect::AudioEqualizer::Lounge, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Lounge")},
    {Effect::AudioEqualizer::Piano, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Piano")},
    {Effect::AudioEqualizer::Pop, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Pop")},
    {Effect::AudioEqualizer::RNB, QT_TRANSLATE_NOOP("EqualizerControlEditor", "RNB")},
    {Effect::AudioEqualizer::Rock, QT_TRANSLATE_NOOP("EqualizerControlEditor", "Rock")},
    {Effect::AudioEqualizer::SmallSpeakers, QT_TRANSLATE_NOOP("EqualizerControlEditor", "SmallSpeakers")},
};

char const kBandFreq[] = "bandFreq";

bool freqOrder(Effect::AudioEqualizer::BandEq const& first, Effect::AudioEqualizer::BandEq const& second)
{
    return first.centralFrequency < second.centralFrequency;
}

void restyle(QWidget* widget, char const* property, QVariant const& value)
{
    widget->style()->unpolish(widget);
    widget->setProperty(property, value);
    widget->style()->polish(widget);
}

} // namespace

struct EqualizerControlEditor::Band
{
    QWidget* widget = nullptr;
    Ui_EqualizerBand ui;
};

EqualizerControlEditor::EqualizerControlEditor(QWidget* parent)
    : AbstractTimelineAudioTool(parent)
    , m_panel(std::make_unique<Ui_EqualizerControlPanel>())
    , m_broadcaster(
          std::make_unique<Statistics::BroadcastingHelper<Preset>>("EqualizerControlEditor::BroadcastingHelper"))
{
    m_panel->setupUi(this);
    updatePresets();
    // Shown for hand-made gains and unknown presets, never picked.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_panel->modeComboBox->model())) {
        int const custom = m_panel->modeComboBox->findData(static_cast<int>(Effect::AudioEqualizer::Custom));
        if (QStandardItem* item = model->item(custom))
            item->setEnabled(false);
    }
    connect(m_panel->modeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &EqualizerControlEditor::presetChosen);
    connect(activityAction(), &QAction::toggled, this, &EqualizerControlEditor::activityToggled);
    reset();
}

EqualizerControlEditor::~EqualizerControlEditor()
{
    // The band widgets are children of the panel; their sliders must not reach a half-destroyed tool.
    for (auto const& band : m_bands)
        disconnect(band->ui.bandGain, nullptr, this, nullptr);
    disconnect(m_panel->modeComboBox, nullptr, this, nullptr);
}

double EqualizerControlEditor::gainOf(int sliderValue)
{
    return (sliderValue * 20) / 2000.0;
}

int EqualizerControlEditor::sliderValueOf(double gain)
{
    // Toward zero, but a gain this tool wrote (hundredths of a dB) must read back as itself: 2.01 dB
    // times 100 is 200.99999999999997 in doubles.
    double const units = gain * 2000 / 20;
    return static_cast<int>(units + std::copysign(1e-6, units));
}

void EqualizerControlEditor::retranslate()
{
    m_panel->retranslateUi(this);
    updatePresets();
    syncLabels();
}

bool EqualizerControlEditor::isApplied() const
{
    return equalizerOf(currentClip()) != nullptr;
}

Effect::AudioEqualizer const* EqualizerControlEditor::equalizerOf(Timeline::Clip const* clip) const
{
    if (!clip)
        return nullptr;
    for (Effect::Object const* effect : clip->effects) {
        if (effect && effect->id == Effect::AudioEqualizer::TYPE_ID)
            return dynamic_cast<Effect::AudioEqualizer const*>(effect);
    }
    return nullptr;
}

void EqualizerControlEditor::updatePresets()
{
    QComboBox* combo = m_panel->modeComboBox;
    QSignalBlocker const blocker(combo);
    int index = 0;
    for (PresetEntry const& entry : kPresets) {
        QString const text = tr(entry.text);
        if (index < combo->count())
            combo->setItemText(index, text);
        else
            combo->addItem(text);
        combo->setItemData(index, static_cast<int>(entry.value));
        ++index;
    }
}

void EqualizerControlEditor::syncLabels()
{
    for (auto const& band : m_bands) {
        int const frequency = band->ui.bandGain->property(kBandFreq).toInt();
        band->ui.bandFreq->setText(frequency > 999 ? tr("%1K Hz").arg(frequency / 1000) : tr("%1 Hz").arg(frequency));
        band->ui.bandGain->setAccessibleName(band->ui.bandFreq->text());
    }
}

void EqualizerControlEditor::addBand()
{
    auto band = std::make_shared<Band>();
    band->widget = new QWidget(this);
    band->ui.setupUi(band->widget);
    m_panel->bandsLayout->insertWidget(0, band->widget);
    m_bands.push_front(band);
    connect(band->ui.bandGain, &QSlider::valueChanged, this, &EqualizerControlEditor::scheduleApply);
    connect(band->ui.bandGain, &QSlider::valueChanged, this, [this, band](int value) { bandMoved(*band, value); });
}

void EqualizerControlEditor::loadEffect(Effect::AudioEqualizer const& equalizer)
{
    while (m_bands.size() < equalizer.multiband.size())
        addBand();
    for (std::size_t i = 0; i < m_bands.size(); ++i)
        restyle(
            m_bands[i]->ui.scale, "styleHint", i == 0 ? QStringLiteral("generalScale") : QStringLiteral("commonScale"));

    std::vector<Effect::AudioEqualizer::BandEq> bands(equalizer.multiband.begin(), equalizer.multiband.end());
    std::stable_sort(bands.begin(), bands.end(), freqOrder);

    bool const wasLoading = m_loading;
    m_loading = true;
    QComboBox* combo = m_panel->modeComboBox;
    int index = combo->findData(static_cast<int>(equalizer.preset));
    if (index < 0)
        index = combo->findData(static_cast<int>(Effect::AudioEqualizer::Custom));
    combo->setCurrentIndex(index);
    std::size_t const count = std::min(m_bands.size(), bands.size());
    for (std::size_t i = 0; i < count; ++i) {
        VCustomSlider* slider = m_bands[i]->ui.bandGain;
        slider->setProperty(kBandFreq, bands[i].centralFrequency);
        slider->setValue(sliderValueOf(bands[i].gain));
    }
    syncLabels();
    m_loading = wasLoading;
}

void EqualizerControlEditor::presetChosen()
{
    int const value = m_panel->modeComboBox->currentData().toInt();
    if (value == Effect::AudioEqualizer::Custom || m_loading)
        return;
    loadEffect(Effect::AudioEqualizer::makePreset(static_cast<Preset>(value)));
    scheduleApply();
}

void EqualizerControlEditor::bandMoved(Band const& band, int value)
{
    band.ui.bandGain->setToolTip(tr("%1 dB").arg(QString::number(gainOf(value), 'f', 2)));
    if (m_loading)
        return;
    QComboBox* combo = m_panel->modeComboBox;
    combo->setCurrentIndex(combo->findData(static_cast<int>(Effect::AudioEqualizer::Custom)));
}

bool EqualizerControlEditor::validateCache(Effect::AudioEqualizer const* equalizer) const
{
    if (equalizer && m_cached) {
        if (equalizer == m_cached.get())
            return true;
        if (equalizer->preset == m_cached->preset && equalizer->multiband.size() == m_cached->multiband.size()) {
            bool same = true;
            for (std::size_t i = 0; same && i < equalizer->multiband.size(); ++i) {
                auto const& first = equalizer->multiband[i];
                auto const& second = m_cached->multiband[i];
                same = first.centralFrequency == second.centralFrequency && std::abs(first.gain - second.gain) < 0.001;
            }
            if (same)
                return true;
        }
    }
    m_cached = equalizer ? std::make_unique<Effect::AudioEqualizer>(*equalizer) : nullptr;
    return false;
}

void EqualizerControlEditor::load()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return;
    Effect::AudioEqualizer const* equalizer = equalizerOf(clip);
    if (validateCache(equalizer))
        return;
    if (equalizer)
        loadEffect(Effect::AudioEqualizer(*equalizer));
    else
        loadEffect(Effect::AudioEqualizer::makePreset(Effect::AudioEqualizer::Flat));
}

void EqualizerControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    auto equalizer = std::make_unique<Effect::AudioEqualizer>();
    equalizer->multiband.clear();
    for (auto const& band : m_bands) {
        VCustomSlider const* slider = band->ui.bandGain;
        equalizer->multiband.emplace_back(slider->property(kBandFreq).toInt(), gainOf(slider->value()));
    }
    equalizer->preset = m_panel->modeComboBox->currentData().toInt();
    m_cached = std::make_unique<Effect::AudioEqualizer>(*equalizer);
    int32_t const preset = equalizer->preset;
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(view)->change(clip);
        chain->effects.push_back(equalizer.release());
    }
    m_broadcaster->setTransmitted(static_cast<Preset>(preset));
}

void EqualizerControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    Effect::AudioEqualizer const* equalizer = equalizerOf(clip);
    if (!equalizer || !view)
        return;
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(view)->change(clip);
        chain->removeEffect(equalizer);
    }
    deleteTakenEffects(clip, {equalizer});
}

void EqualizerControlEditor::reset()
{
    m_cached
        = std::make_unique<Effect::AudioEqualizer>(Effect::AudioEqualizer::makePreset(Effect::AudioEqualizer::Flat));
    loadEffect(*m_cached);
}

void EqualizerControlEditor::activityToggled(bool on)
{
    if (!on)
        m_broadcaster->send();
}
