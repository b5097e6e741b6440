#pragma once

#include <QWidget>

namespace Timeline {
class Object;
}

namespace FilmMaker {

// A page of the film-maker wizard; the wizard hands each page its working timeline.
class AbstractPage : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractPage(QWidget* parent = nullptr);
    ~AbstractPage() override;

    virtual void setTimeline(Timeline::Object const* timeline);
};

} // namespace FilmMaker
