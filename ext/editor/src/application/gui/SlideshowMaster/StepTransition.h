#pragma once

#include "Slideshow/View.h"

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QShowEvent;
class QTime;
class Ui_StepTransition;

// The slideshow wizard's transition page: one of six transition styles for the whole slideshow and the longest
// transition. Shows the model's values and turns every choice into a change of the slideshow.
class StepTransition : public QWidget, public Slideshow::View
{
    Q_OBJECT

public:
    StepTransition(Slideshow::Object const* slideshow, QWidget* parent);
    ~StepTransition() override;

public slots:
    void changeStyle(QAbstractButton* button);
    void changeDuration(QTime const& time);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    using Slideshow::View::slideshowChanged;
    void slideshowChanged() override;

private:
    void updateTransition();
    void updateDuration();

    std::unique_ptr<Ui_StepTransition> m_ui;
    Slideshow::Object const* m_slideshow;
    // Button and caption of each style, in the order of the stored values.
    std::vector<std::pair<QAbstractButton*, QLabel*>> m_styles;
    QButtonGroup* m_group;
    bool m_shown = false;
};
