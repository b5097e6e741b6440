#pragma once

#include <QObject>

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

namespace EditorCollection {

// The context menus of the collection pages, which add items to the timeline. Not built yet: it
// keeps the timeline and offers its two signals.
class ContextMenuController : public QObject
{
    Q_OBJECT
public:
    explicit ContextMenuController(QObject* parent);
    ~ContextMenuController() override;

    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    Timeline::Object const* timeline() const { return m_timeline; }

signals:
    void editRequested(Timeline::Clip const* clip);
    void itemAdded();

private:
    Timeline::Object const* m_timeline = nullptr;
};

} // namespace EditorCollection
