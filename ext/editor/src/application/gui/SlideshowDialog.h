#pragma once

#include "Timeline/View.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <memory>

class QShowEvent;
class QTime;
class Ui_SlideshowDialog;

namespace Transition {
class Object;
}

// Turns the clips already on a timeline into a slideshow: one duration for every picture of the main track and one
// transition style between the main track's video clips. Nothing changes before OK.
class SlideshowDialog : public QDialog, public Timeline::View
{
    Q_OBJECT

public:
    // Item data of the two combo entries that are not catalogue transitions.
    static constexpr int RANDOM_TRANSITIONS = 0x0BADF00D;
    static constexpr int NO_TRANSITIONS = int(0xDEADF00Du);

    explicit SlideshowDialog(QWidget* parent);
    ~SlideshowDialog() override;

    void setTimeline(Timeline::Object const* timeline);
    void loadTransitions();

    // Replaces the seed of the random transition draws (the milliseconds since midnight); empty restores it.
    static void setSeedSource(std::function<unsigned long long()> source);

public slots:
    void accept() override;
    void updateTransitionDurationAvailability(int index);
    void updateDuration(QTime const& time);
    void updateSlideDurationAvailability();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_SlideshowDialog> m_ui;
    Timeline::Object const* m_timeline = nullptr;
    // Owned by the catalogue.
    std::deque<Transition::Object const*> m_transitions;
};
