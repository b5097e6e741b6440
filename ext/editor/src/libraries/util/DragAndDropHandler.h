#pragma once

#include <QFlags>
#include <QObject>

#include <memory>

class QEvent;

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// Decides which drops the registered widgets accept and carries them out: project files are opened,
// content packages deployed, and title, callout or sticker presets become overlay clips at the
// current position.
class DragAndDropHandler : public QObject
{
    Q_OBJECT
public:
    enum Type { ProjectDrops = 0x1, OverlayDrops = 0x2 };
    Q_DECLARE_FLAGS(Types, Type)

    class Impl;

    explicit DragAndDropHandler(QObject* parent);
    ~DragAndDropHandler() override;

    // May be called more than once for a source; its handlers go with it.
    void registerSource(QObject* source, QFlags<DragAndDropHandler::Type> const& types);
    // Watches the object's events itself; never consumes them.
    void installEventFilterTo(QObject* object);
    // For widgets that filter their own events and pass drag events on.
    void handleEvent(QObject* source, QEvent* event);
    // The timeline dropped overlays go to.
    void setTimeline(Timeline::Object const* timeline);
    void setEnabled(bool enabled);
    bool isEnabled() const;
    Timeline::Object const* timeline() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A dropped overlay became this clip, which is to be opened in the player's editing panels.
    void editRequested(Timeline::Clip const* clip);

private:
    Impl* d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DragAndDropHandler::Types)
