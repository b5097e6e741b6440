#include "Tools/ColorControlEditor.h"

#include "ui_ColorControlPanel.h"

#include "Editor/Object.h"
#include "Effect/AutoEnhance.h"
#include "Effect/ManualEnhance.h"
#include "Message/View.h"
#include "SceneTools/NativeAudioFiltrator.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Tools/TakenEffects.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Values a spin box shows with two decimals come back from a product or a logarithm a hair below the
// whole number they stand for; truncating that would lose a step.
int truncateTowardZero(double value)
{
    constexpr double slack = 1e-9;
    return int(value < 0 ? std::ceil(value - slack) : std::floor(value + slack));
}

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool operator==(Effect::ManualEnhance const& a, Effect::ManualEnhance const& b)
{
    return a.highlights == b.highlights && a.shadows == b.shadows && a.brightness == b.brightness
        && a.contrast == b.contrast && a.hue == b.hue && a.temperature == b.temperature && a.tint == b.tint
        && fuzzyEqual(a.saturation, b.saturation) && fuzzyEqual(a.gamma, b.gamma);
}

bool operator==(Effect::AutoEnhance const& a, Effect::AutoEnhance const& b)
{
    return a.magicEnhance == b.magicEnhance && a.autoContrast == b.autoContrast && a.autoSaturation == b.autoSaturation
        && a.autoWhiteBalance == b.autoWhiteBalance;
}

template <class Kind> Kind const* firstOf(Timeline::Clip const* clip)
{
    for (Effect::Object const* effect : clip->effects) {
        if (effect && effect->id == Kind::TYPE_ID)
            return dynamic_cast<Kind const*>(effect);
    }
    return nullptr;
}

template <class Kind> Kind const* lastOf(Timeline::Clip const* clip)
{
    for (auto it = clip->effects.rbegin(); it != clip->effects.rend(); ++it) {
        if (*it && (*it)->id == Kind::TYPE_ID)
            return dynamic_cast<Kind const*>(*it);
    }
    return nullptr;
}

// One change of the clip takes the effects out. What an edit takes out is the editor's to delete once
// the clip no longer holds it (the timeline deletes only what its own clean-up drops).
void removeEffects(
    Message::View<Timeline::Clip>* clips, Timeline::Clip const* clip, std::vector<Effect::Object const*> const& effects)
{
    {
        auto chain = clips->change(clip);
        for (Effect::Object const* effect : effects)
            chain->removeEffect(effect);
    }
    deleteTakenEffects(clip, effects);
}

QString twoDecimals(double value)
{
    return QString::asprintf("%2.2f", value);
}

} // namespace

ColorControlEditor::ColorControlEditor(QWidget* parent)
    : AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
    , m_ui(std::make_unique<Ui_ColorControlPanel>())
{
    m_ui->setupUi(this);
    m_ui->buttonsStack->takePages();
    m_ui->advancedColorsFrame->hide();

    QList<QCheckBox*> const checkBoxes {
        m_ui->autoSaturation, m_ui->autoContrast, m_ui->magicEnhance, m_ui->autoWhiteBalance};
    QList<QPair<QSlider*, QSpinBox*>> const linked {{m_ui->brightness, m_ui->spinBox_4},
        {m_ui->contrast, m_ui->spinBox_5}, {m_ui->highlights, m_ui->spinBox_2}, {m_ui->shadows, m_ui->spinBox_3},
        {m_ui->hue, m_ui->spinBox_7}, {m_ui->temperature, m_ui->spinBox_8}, {m_ui->tint, m_ui->spinBox_9}};
    QList<QSlider*> sliders {m_ui->saturation, m_ui->gamma};

    for (auto const& pair : linked) {
        QSlider* slider = pair.first;
        sliders << slider;
        connect(slider, &QSlider::valueChanged, this,
            [slider](int value) { slider->setToolTip(QString("%1").arg(value)); });
    }
    connect(m_ui->saturation, &QSlider::valueChanged, this, [this](int value) {
        m_ui->saturation->setToolTip(twoDecimals(value / 100.0));
        QSignalBlocker const blocker(m_ui->saturationSpinBox);
        m_ui->saturationSpinBox->setValue(value / 100.0);
    });
    connect(m_ui->gamma, &QSlider::valueChanged, this, [this](int value) {
        m_ui->gamma->setToolTip(twoDecimals(valueToGamma(value)));
        QSignalBlocker const blocker(m_ui->gammaSpinBox);
        m_ui->gammaSpinBox->setValue(valueToGamma(value));
    });

    reset();

    for (QCheckBox* box : checkBoxes)
        connect(box, &QCheckBox::toggled, this, &ColorControlEditor::requestApply);
    for (QSlider* slider : qAsConst(sliders))
        connect(slider, &QSlider::valueChanged, this, &ColorControlEditor::requestApply);

    connect(m_ui->saturationSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        m_ui->saturation->setToolTip(twoDecimals(value));
        resolveSaturation(value);
    });
    connect(m_ui->gammaSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        m_ui->gamma->setToolTip(twoDecimals(value));
        resolveGamma(value);
    });
    for (auto const& pair : linked) {
        connect(pair.first, &QSlider::valueChanged, pair.second, &QSpinBox::setValue);
        connect(pair.second, QOverload<int>::of(&QSpinBox::valueChanged), pair.first, &QSlider::setValue);
    }

    connect(m_ui->advancedButton, &QPushButton::clicked, this, &ColorControlEditor::gotoAdvanced);
    connect(m_ui->basicButton, &QPushButton::clicked, this, &ColorControlEditor::gotoBasic);
    QList<QPair<VLabel*, QCheckBox*>> const labels {{m_ui->saturationLabel, m_ui->autoSaturation},
        {m_ui->constrastLabel, m_ui->autoContrast}, {m_ui->enhanceLabel, m_ui->magicEnhance},
        {m_ui->whiteBalanceLabel, m_ui->autoWhiteBalance}};
    for (auto const& pair : labels)
        connect(pair.first, &VLabel::clicked, pair.second, &QCheckBox::toggle);

    showMode(false);
}

ColorControlEditor::~ColorControlEditor() = default;

Timeline::Clip const* ColorControlEditor::currentClip() const
{
    Editor::Object const* object = editor();
    if (!object || object->clips.empty() || !object->timeline)
        return nullptr;
    Timeline::Clip const* clip = *object->clips.begin();
    return object->timeline->clips.count(clip) ? clip : nullptr;
}

bool ColorControlEditor::isAdvanced() const
{
    return m_advanced;
}

void ColorControlEditor::load()
{
    Timeline::Clip const* clip = currentClip();
    if (!hasSignificantChanges(clip))
        return;
    updateStateAuto(clip);
    updateStateManual(clip);
    if (firstOf<Effect::ManualEnhance>(clip))
        showMode(true);
    else if (firstOf<Effect::AutoEnhance>(clip))
        showMode(false);
}

void ColorControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    auto* clips = static_cast<Message::View<Timeline::Clip>*>(view);
    // The controls this apply resets mirror what it writes: they ask for no second apply.
    QScopedValueRollback<bool> const applying(m_applying, true);

    if (!m_advanced) {
        auto effect = std::make_unique<Effect::AutoEnhance>();
        fillAutoEffect(effect.get());
        if (*effect == Effect::AutoEnhance()) {
            if (Effect::AutoEnhance const* present = firstOf<Effect::AutoEnhance>(clip))
                removeEffects(clips, clip, {present});
            m_auto.reset();
            return;
        }
        resetManual();
        m_auto = std::make_unique<Effect::AutoEnhance>(*effect);
        auto chain = clips->change(clip);
        chain->effects.push_back(effect.release());
        return;
    }

    auto effect = std::make_unique<Effect::ManualEnhance>();
    fillManualEffect(effect.get());
    if (*effect == Effect::ManualEnhance()) {
        if (Effect::ManualEnhance const* present = firstOf<Effect::ManualEnhance>(clip))
            removeEffects(clips, clip, {present});
        m_manual.reset();
        return;
    }
    resetAuto();
    m_manual = std::make_unique<Effect::ManualEnhance>(*effect);
    auto chain = clips->change(clip);
    chain->effects.push_back(effect.release());
}

void ColorControlEditor::reset()
{
    resetAuto();
    resetManual();
    showMode(false);
}

void ColorControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    std::vector<Effect::Object const*> present;
    if (Effect::AutoEnhance const* automatic = lastOf<Effect::AutoEnhance>(clip))
        present.push_back(automatic);
    if (Effect::ManualEnhance const* manual = lastOf<Effect::ManualEnhance>(clip))
        present.push_back(manual);
    if (!present.empty())
        removeEffects(static_cast<Message::View<Timeline::Clip>*>(view), clip, present);
}

bool ColorControlEditor::isApplied() const
{
    Timeline::Clip const* clip = currentClip();
    return clip && (firstOf<Effect::AutoEnhance>(clip) || firstOf<Effect::ManualEnhance>(clip));
}

bool ColorControlEditor::canAccept(ClipSet const& clips) const
{
    Timeline::Object const* timeline = editor()->timeline;
    if (!timeline || clips.size() != 1)
        return false;
    Timeline::Clip const* clip = *clips.begin();
    return timeline->clips.count(clip) && clip->type == Timeline::Clip::VideoClip;
}

void ColorControlEditor::retranslate()
{
    m_ui->retranslateUi(this);
}

void ColorControlEditor::gotoAdvanced()
{
    showMode(true);
}

void ColorControlEditor::gotoBasic()
{
    showMode(false);
}

void ColorControlEditor::showMode(bool advanced)
{
    m_advanced = advanced;
    m_ui->basicColorsFrame->setHidden(advanced);
    m_ui->advancedColorsFrame->setHidden(!advanced);
    m_ui->buttonsStack->setCurrentWidget(advanced ? m_ui->advancedPage : m_ui->basicPage);
}

void ColorControlEditor::resolveGamma(double gamma)
{
    {
        QSignalBlocker const blocker(m_ui->gamma);
        m_ui->gamma->setValue(gammaToValue(gamma));
    }
    requestApply();
}

void ColorControlEditor::resolveSaturation(double saturation)
{
    {
        QSignalBlocker const blocker(m_ui->saturation);
        m_ui->saturation->setValue(truncateTowardZero(saturation * 100));
    }
    requestApply();
}

void ColorControlEditor::requestApply()
{
    if (!m_applying)
        scheduleApply();
}

void ColorControlEditor::resetAuto()
{
    m_auto = std::make_unique<Effect::AutoEnhance>();
    setAutoControls(*m_auto);
}

void ColorControlEditor::resetManual()
{
    m_manual = std::make_unique<Effect::ManualEnhance>();
    setManualControls(*m_manual);
}

void ColorControlEditor::updateStateAuto(Timeline::Clip const* clip)
{
    Effect::AutoEnhance const* effect = clip ? firstOf<Effect::AutoEnhance>(clip) : nullptr;
    m_auto = effect ? std::make_unique<Effect::AutoEnhance>(*effect) : std::make_unique<Effect::AutoEnhance>();
    setAutoControls(*m_auto);
}

void ColorControlEditor::updateStateManual(Timeline::Clip const* clip)
{
    Effect::ManualEnhance const* effect = clip ? firstOf<Effect::ManualEnhance>(clip) : nullptr;
    m_manual = effect ? std::make_unique<Effect::ManualEnhance>(*effect) : std::make_unique<Effect::ManualEnhance>();
    setManualControls(*m_manual);
}

void ColorControlEditor::setAutoControls(Effect::AutoEnhance const& effect)
{
    m_ui->magicEnhance->setChecked(effect.magicEnhance);
    m_ui->autoSaturation->setChecked(effect.autoSaturation);
    m_ui->autoContrast->setChecked(effect.autoContrast);
    m_ui->autoWhiteBalance->setChecked(effect.autoWhiteBalance);
}

void ColorControlEditor::setManualControls(Effect::ManualEnhance const& effect)
{
    m_ui->brightness->setValue(effect.brightness);
    m_ui->contrast->setValue(effect.contrast);
    m_ui->saturation->setValue(truncateTowardZero(effect.saturation * 100));
    m_ui->gamma->setValue(gammaToValue(effect.gamma));
    m_ui->highlights->setValue(effect.highlights);
    m_ui->shadows->setValue(effect.shadows);
    m_ui->hue->setValue(effect.hue);
    m_ui->temperature->setValue(effect.temperature);
    m_ui->tint->setValue(effect.tint);
    // A slider already at its value signals nothing: its spin box is brought along here (a new panel's
    // gamma box would otherwise show its minimum).
    QSignalBlocker const saturationBlocker(m_ui->saturationSpinBox);
    QSignalBlocker const gammaBlocker(m_ui->gammaSpinBox);
    m_ui->saturationSpinBox->setValue(m_ui->saturation->value() / 100.0);
    m_ui->gammaSpinBox->setValue(valueToGamma(m_ui->gamma->value()));
}

bool ColorControlEditor::hasSignificantChanges(Timeline::Clip const* clip) const
{
    Timeline::Object const* timeline = editor()->timeline;
    if (!timeline || !clip || !timeline->clips.count(clip))
        return false;
    Effect::ManualEnhance const* manual = lastOf<Effect::ManualEnhance>(clip);
    Effect::AutoEnhance const* automatic = lastOf<Effect::AutoEnhance>(clip);
    if (manual && m_manual)
        return !(*manual == *m_manual);
    if (automatic)
        return m_auto && !(*automatic == *m_auto);
    // The clip lost its colour effect while the controls still show one.
    return !manual && (m_auto || m_manual);
}

void ColorControlEditor::fillAutoEffect(Effect::AutoEnhance* effect) const
{
    effect->magicEnhance = m_ui->magicEnhance->isChecked();
    effect->autoContrast = m_ui->autoContrast->isChecked();
    effect->autoSaturation = m_ui->autoSaturation->isChecked();
    effect->autoWhiteBalance = m_ui->autoWhiteBalance->isChecked();
}

void ColorControlEditor::fillManualEffect(Effect::ManualEnhance* effect) const
{
    effect->brightness = m_ui->brightness->value();
    effect->contrast = m_ui->contrast->value();
    effect->saturation = m_ui->saturation->value() / 100.0;
    effect->gamma = valueToGamma(m_ui->gamma->value());
    effect->highlights = m_ui->highlights->value();
    effect->shadows = m_ui->shadows->value();
    effect->hue = m_ui->hue->value();
    effect->temperature = m_ui->temperature->value();
    effect->tint = m_ui->tint->value();
}

double ColorControlEditor::valueToGamma(int value) const
{
    double const range = value < 0 ? std::abs(m_ui->gamma->minimum()) : m_ui->gamma->maximum();
    return range > 0 ? std::pow(4.0, value / range) : 1.0;
}

int ColorControlEditor::gammaToValue(double gamma) const
{
    if (!(gamma > 0))
        return m_ui->gamma->minimum();
    double const exponent = std::log(gamma) / std::log(4.0);
    double const range = exponent < 0 ? std::abs(m_ui->gamma->minimum()) : m_ui->gamma->maximum();
    return truncateTowardZero(range * exponent);
}
