#include "StepTransition.h"

#include "ui_StepTransition.h"

#include "Slideshow/Object.h"

#include <libVQtUtil/HoverGroup.h>

#include <QButtonGroup>
#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTime>

namespace {

QTime const kZero(0, 0);

} // namespace

StepTransition::StepTransition(Slideshow::Object const* slideshow, QWidget* parent)
    : PubSub::Agent("StepTransition")
    , QWidget(parent)
    , m_ui(std::make_unique<Ui_StepTransition>())
    , m_slideshow(slideshow)
    , m_group(new QButtonGroup(this))
{
    m_ui->setupUi(this);

    struct Row
    {
        QAbstractButton* button;
        VLabel* caption;
        VLabel* description;
    };
    Row const rows[] = {
        {m_ui->noTransitionButton, m_ui->noTransitionLabel, nullptr},
        {m_ui->crossfadesTransitionsButton, m_ui->crossfadesTransitionsLabel, m_ui->crossfadesDescription},
        {m_ui->randomTransitionsButton, m_ui->randomTransitionsLabel, m_ui->randomDescription},
        {m_ui->simpleTransitionsButton, m_ui->simpleTransitionsLabel, m_ui->simpleDescription},
        {m_ui->geometricTransitionsButton, m_ui->geometricTransitionsLabel, m_ui->geometricDescription},
        {m_ui->artisticTransitionsButton, m_ui->artisticTransitionsLabel, m_ui->artisticDescription},
    };
    m_group->setExclusive(true);
    int index = 0;
    for (Row const& row : rows) {
        m_styles.emplace_back(row.button, row.caption);
        m_group->addButton(row.button, index++);
        auto* hover = new Vorlix::Util::HoverGroup(this);
        hover->addItem(row.button);
        for (VLabel* label : {row.caption, row.description}) {
            if (!label)
                continue;
            hover->addItem(label);
            QAbstractButton* const button = row.button;
            connect(label, &VLabel::clicked, button, &QAbstractButton::click);
        }
    }

    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this, &StepTransition::changeStyle);
    connect(m_ui->transitionDuration, &QTimeEdit::timeChanged, this, &StepTransition::changeDuration);

    slideshowObserve(slideshow);
}

StepTransition::~StepTransition() = default;

void StepTransition::changeStyle(QAbstractButton* button)
{
    int const index = m_group->buttons().indexOf(button);
    if (index < 0 || !m_slideshow)
        return;
    auto edit = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    edit->transitionPack = Transition::TransitionsPack(index);
}

void StepTransition::changeDuration(QTime const& time)
{
    if (!m_slideshow)
        return;
    auto edit = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    edit->transitionMaxDuration = kZero.msecsTo(time);
}

void StepTransition::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        if (m_slideshow) {
            auto edit = Slideshow::Details::ObjectViewBase::change(m_slideshow);
            edit->transitionPack = Transition::Crossfades;
        }
    }
    QWidget::showEvent(event);
}

void StepTransition::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void StepTransition::slideshowChanged()
{
    updateTransition();
    updateDuration();
}

void StepTransition::updateTransition()
{
    if (!m_slideshow)
        return;
    QSignalBlocker const blocker(m_group);
    int const pack = int(m_slideshow->transitionPack);
    QList<QAbstractButton*> const buttons = m_group->buttons();
    if (pack >= 0 && pack < buttons.size()) {
        buttons[pack]->setChecked(true);
    } else {
        // A value this page never writes: no style is shown as chosen.
        m_group->setExclusive(false);
        for (QAbstractButton* button : buttons)
            button->setChecked(false);
        m_group->setExclusive(true);
    }
    for (auto const& [button, caption] : m_styles) {
        caption->setProperty("isSelected", button->isChecked());
        style()->unpolish(caption);
        style()->polish(caption);
    }
}

void StepTransition::updateDuration()
{
    if (!m_slideshow)
        return;
    {
        QSignalBlocker const blocker(m_ui->transitionDuration);
        m_ui->transitionDuration->setTime(kZero.addMSecs(int(m_slideshow->transitionMaxDuration)));
    }
    bool const enabled = m_slideshow->transitionPack != Transition::NoTransitions;
    m_ui->transitionDuration->setEnabled(enabled);
    m_ui->transitionDurationLabel->setEnabled(enabled);
}
