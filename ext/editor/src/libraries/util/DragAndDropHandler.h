#pragma once

#include <QFlags>
#include <QObject>

class QEvent;

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// Decides which drops the registered widgets accept (project files, content packages, overlay
// presets) and carries them out. Not built yet: it watches its sources but accepts no drop.
class DragAndDropHandler : public QObject
{
    Q_OBJECT
public:
    enum Type { ProjectDrops = 0x1, OverlayDrops = 0x2 };
    Q_DECLARE_FLAGS(Types, Type)

    explicit DragAndDropHandler(QObject* parent);
    ~DragAndDropHandler() override;

    void registerSource(QObject* source, QFlags<DragAndDropHandler::Type> const& types);
    void installEventFilterTo(QObject* object);
    // For widgets that filter their own events and pass drag events on.
    void handleEvent(QObject* source, QEvent* event);
    void setTimeline(Timeline::Object const* timeline);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    Timeline::Object const* timeline() const { return m_timeline; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void editRequested(Timeline::Clip const* clip);

private:
    bool m_enabled = true;
    Timeline::Object const* m_timeline = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DragAndDropHandler::Types)
