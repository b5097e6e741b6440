#pragma once

#include "gui/StandInDialog.h"

namespace Timeline {
class Object;
}

// The slideshow dialog. Not built yet.
class SlideshowDialog : public StandInDialog
{
    Q_OBJECT
public:
    explicit SlideshowDialog(QWidget* parent);
    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }

private:
    Timeline::Object const* m_timeline = nullptr;
};
