#include "gui/StabilizationSetupWidget.h"

#include "ui_StabilizationSetupWidget.h"

#include "ExpandClickFilter.h"
#include "Stabilization/Object.h"

#include <libVQtUtil/HoverGroup.h>

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

#include <utility>

namespace {

constexpr int kExpandDurationMs = 100;

void restyle(QWidget* widget, char const* hint)
{
    widget->setProperty("styleHint", QString::fromLatin1(hint));
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

StabilizationSetupWidget::StabilizationSetupWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui_StabilizationSetupWidget>())
{
    m_ui->setupUi(this);
    m_ui->advancedParams->setMaximumHeight(0);

    m_expandAction = new QAction(this);
    m_expandAction->setObjectName(QStringLiteral("expanded"));
    m_expandAction->setCheckable(true);
    m_animation = new QPropertyAnimation(m_ui->advancedParams, "maximumHeight", this);
    m_animation->setDuration(kExpandDurationMs);
    // A press anywhere on the strip opens or folds the advanced settings, and the strip lights up with its button.
    new ExpandClickFilter(m_ui->expandButton, m_ui->frameExpand);
    auto* hover = new Vorlix::Util::HoverGroup(this);
    hover->addItem(m_ui->expandButton);
    hover->addItem(m_ui->frameExpand);

    fillSettings();

    // Each slider and its box show one value.
    std::pair<QSlider*, QSpinBox*> const pairs[]
        = {{m_ui->shakiness, m_ui->spinBox_shakiness}, {m_ui->accuracy, m_ui->spinBox_accuracy},
            {m_ui->stepsize, m_ui->spinBox_stepsize}, {m_ui->smoothing, m_ui->spinBox_smoothing}};
    for (auto const& [slider, box] : pairs) {
        box->setRange(slider->minimum(), slider->maximum());
        box->setValue(slider->value());
        connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
        connect(box, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
        connect(slider, &QSlider::valueChanged, this, &StabilizationSetupWidget::applyChanges);
    }
    connect(
        m_ui->optzoom, qOverload<int>(&QComboBox::currentIndexChanged), this, &StabilizationSetupWidget::applyChanges);

    m_ui->startButton->setEnabled(false);
    connect(m_ui->startButton, &QPushButton::clicked, this, &StabilizationSetupWidget::stabilizationStart);
    retranslate();
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &StabilizationSetupWidget::stabilizationSave);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &StabilizationSetupWidget::stabilizationCancel);
    connect(m_ui->stabilizeHelp, &QToolButton::clicked, this, &StabilizationSetupWidget::showStabilizeHelp);
    connect(m_ui->expandButton, &QToolButton::clicked, m_expandAction, &QAction::toggle);
    connect(m_expandAction, &QAction::toggled, this, &StabilizationSetupWidget::startAnimation);
    connect(m_animation, &QPropertyAnimation::finished, this, &StabilizationSetupWidget::onFinished);
}

StabilizationSetupWidget::~StabilizationSetupWidget() = default;

void StabilizationSetupWidget::fillSettings()
{
    m_zoomModes = {{tr("Disabled"), int(Stabilization::Object::ZoomDisabled)},
        {tr("Static"), int(Stabilization::Object::ZoomStatic)},
        {tr("Adaptive"), int(Stabilization::Object::ZoomAdaptive)}};
    bool const updating = std::exchange(m_updating, true);
    int const current = m_ui->optzoom->currentIndex();
    m_ui->optzoom->clear();
    for (auto const& mode : m_zoomModes)
        m_ui->optzoom->addItem(mode.first);
    m_ui->optzoom->setCurrentIndex(current < 0 ? 0 : current);
    m_updating = updating;
}

void StabilizationSetupWidget::retranslate()
{
    if (QPushButton* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok)) {
        ok->setText(tr("Apply to Timeline"));
        ok->setToolTip(tr("Stabilize the clip and close the window."));
    }
}

bool StabilizationSetupWidget::sameStabilization(Stabilization::Object const& a, Stabilization::Object const& b)
{
    return a.shakiness == b.shakiness && a.accuracy == b.accuracy && a.stepsize == b.stepsize
        && a.smoothing == b.smoothing && a.optzoom == b.optzoom && a.pathOriginal == b.pathOriginal
        && a.pathStabilized == b.pathStabilized && a.sourcePositionOriginal == b.sourcePositionOriginal
        && a.sourceDurationOriginal == b.sourceDurationOriginal;
}

void StabilizationSetupWidget::setStabilization(Stabilization::Object* stabilization, bool withoutReference)
{
    m_stabilization = stabilization;
    if (withoutReference || !stabilization)
        m_reference.reset();
    else
        m_reference = std::make_unique<Stabilization::Object>(*stabilization);
    displaySettings();
}

void StabilizationSetupWidget::displaySettings()
{
    if (!m_stabilization)
        return;
    m_updating = true;
    m_ui->shakiness->setValue(m_stabilization->shakiness);
    m_ui->accuracy->setValue(m_stabilization->accuracy);
    m_ui->stepsize->setValue(m_stabilization->stepsize);
    m_ui->smoothing->setValue(m_stabilization->smoothing);
    selectComboValue(m_ui->optzoom, m_zoomModes, int(m_stabilization->optzoom));
    m_ui->startButton->setEnabled(!m_reference || !sameStabilization(*m_stabilization, *m_reference));
    m_updating = false;
}

void StabilizationSetupWidget::selectComboValue(QComboBox* combo, QVector<QPair<QString, int>> const& values, int value)
{
    int index = 0;
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].second == value) {
            index = i;
            break;
        }
    }
    combo->setCurrentIndex(index);
}

void StabilizationSetupWidget::applyChanges()
{
    if (m_updating || !m_stabilization)
        return;
    m_stabilization->shakiness = m_ui->shakiness->value();
    m_stabilization->accuracy = m_ui->accuracy->value();
    m_stabilization->stepsize = m_ui->stepsize->value();
    m_stabilization->smoothing = m_ui->smoothing->value();
    int const index = m_ui->optzoom->currentIndex();
    if (index >= 0 && index < m_zoomModes.size())
        m_stabilization->optzoom = Stabilization::Object::OptZoom(m_zoomModes[index].second);
    // Once touched, a run stays offered: going back to the shown file's settings does not take it away.
    if (m_reference && sameStabilization(*m_stabilization, *m_reference))
        return;
    m_ui->startButton->setEnabled(true);
}

bool StabilizationSetupWidget::isExpanded() const
{
    return m_expandAction->isChecked();
}

void StabilizationSetupWidget::setExpanded(bool expand)
{
    if (m_expandAction->isChecked() != expand)
        m_expandAction->setChecked(expand);
}

void StabilizationSetupWidget::startAnimation(bool expand)
{
    int const height = m_ui->advancedParams->sizeHint().height();
    m_animation->stop();
    m_animation->setStartValue(expand ? 0 : height);
    m_animation->setEndValue(expand ? height : 0);
    m_animation->start();
}

void StabilizationSetupWidget::onFinished()
{
    bool const state = m_expandAction->isChecked();
    restyle(m_ui->expandButton, state ? "up" : "down");
    emit expanded(state);
}

void StabilizationSetupWidget::showStabilizeHelp()
{
    QToolTip::showText(QCursor::pos(),
        tr("Stabilization removes shakiness of video frames.\nSelect stabilization Accuracy (can affect speed) and "
           "Shakiness level (1 to 10)\n and press Start stabilization button.\nPress Apply to replace source video "
           "on timeline with the stabilized one"),
        m_ui->stabilizeHelp);
}

void StabilizationSetupWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        fillSettings();
        retranslate();
        // The button box puts its standard texts back on the same change, maybe after this: ours go on later.
        QMetaObject::invokeMethod(this, &StabilizationSetupWidget::retranslate, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}
