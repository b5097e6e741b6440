#include "DragAndDropHandler.h"

#include "AppEvents/Messages.h"
#include "Command/Messages.h"
#include "MimeUtils.h"
#include "Overlay/Preset.h"
#include "Package/DeployRequest.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Selection/Set.h"
#include "Settings.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMultiMap>

#include <functional>
#include <memory>

namespace {

// Looks at the drags of one widget; a Qt child of that widget.
class AbstractHandler : public QObject
{
public:
    explicit AbstractHandler(QObject* parent)
        : QObject(parent)
    { }
    virtual void handleDragEnterEvent(QDragEnterEvent* event) = 0;
    virtual void handleDragMoveEvent(QDragMoveEvent* event) = 0;
    virtual void handleDropEvent(QDropEvent* event) = 0;
};

// Project files from outside the program: the first one is opened.
class ProjectHandler : public AbstractHandler, public PubSub::Publisher<Command::OpenProject>
{
public:
    explicit ProjectHandler(QObject* parent)
        : PubSub::Agent("DragAndDropHandler::ProjectHandler")
        , AbstractHandler(parent)
    { }

    void handleDragEnterEvent(QDragEnterEvent* event) override { handleDrag(event); }
    void handleDragMoveEvent(QDragMoveEvent* event) override { handleDrag(event); }
    void handleDropEvent(QDropEvent* event) override
    {
        QMimeData const* data = event->mimeData();
        if (!MimeUtils::isMimeDataContainsProjectFiles(data) || !data->hasUrls())
            return;
        event->setDropAction(Qt::CopyAction);
        QStringList const files = MimeUtils::extractProjectFiles(data);
        if (files.isEmpty())
            return;
        event->accept();
        Types::String const path(files.first());
        publish(Command::OpenProject(&path));
    }

private:
    void handleDrag(QDragMoveEvent* event)
    {
        if (MimeUtils::isMimeDataContainsProjectFiles(event->mimeData()))
            event->accept();
    }
};

// Presets dragged from the program's own collections.
class OverlayHandler : public AbstractHandler
{
public:
    using Callback = std::function<void(Overlay::Preset*)>;

    OverlayHandler(QObject* parent, Callback callback)
        : AbstractHandler(parent)
        , m_callback(std::move(callback))
    { }

    void handleDragEnterEvent(QDragEnterEvent* event) override { handleDrag(event); }
    void handleDragMoveEvent(QDragMoveEvent* event) override { handleDrag(event); }
    void handleDropEvent(QDropEvent* event) override
    {
        if (!hasPreset(event->mimeData()))
            return;
        event->accept();
        // Nothing comes of data that holds no preset.
        if (Overlay::Preset* preset
            = MimeUtils::deserializeFromMimedata<Overlay::Preset>(event->mimeData(), Overlay::Preset::mimeType))
            m_callback(preset);
    }

private:
    static bool hasPreset(QMimeData const* data)
    {
        return data && data->formats().contains(Overlay::Preset::mimeType, Qt::CaseSensitive);
    }
    void handleDrag(QDragMoveEvent* event)
    {
        if (hasPreset(event->mimeData()))
            event->accept();
    }

    Callback m_callback;
};

// Content packages from outside the program: all of them are deployed.
class PackageHandler : public AbstractHandler, public PubSub::Publisher<Package::DeployRequest>
{
public:
    explicit PackageHandler(QObject* parent)
        : PubSub::Agent("PackageHandler")
        , AbstractHandler(parent)
        , m_patterns({Settings::contentPackageExtension()})
    { }

    void handleDragEnterEvent(QDragEnterEvent* event) override { handleDrag(event); }
    void handleDragMoveEvent(QDragMoveEvent* event) override { handleDrag(event); }
    void handleDropEvent(QDropEvent* event) override
    {
        if (!MimeUtils::isMimeDataContainsSupportedFile(event->mimeData(), m_patterns, false))
            return;
        event->accept();
        std::deque<Types::String> files;
        for (QString const& file : MimeUtils::extractFiles(event->mimeData(), m_patterns))
            files.emplace_back(file);
        publish(Package::DeployRequest(std::move(files)));
    }

private:
    void handleDrag(QDragMoveEvent* event)
    {
        if (MimeUtils::isMimeDataContainsSupportedFile(event->mimeData(), m_patterns, false))
            event->accept();
    }

    QSet<QString> m_patterns;
};

} // namespace

class DragAndDropHandler::Impl : public QObject,
                                 public Timeline::View,
                                 public PubSub::Publisher<Statistics::CollectionItemAddedNotification>,
                                 public PubSub::Subscriber<AppEvents::TutorialStateNotification>
{
public:
    explicit Impl(DragAndDropHandler* handler)
        : PubSub::Agent("DragAndDropHandler::Impl")
        , QObject(handler)
        , handler(handler)
    {
        subscribe(AppEvents::globalObject());
    }
    ~Impl() override { unsubscribe(AppEvents::globalObject()); }

    void notify(AppEvents::TutorialStateNotification const& message) override { enabled = !message.active; }

    Timeline::Object const* timeline() const
    {
        auto const& known = Timeline::Details::ObjectViewBase::knownObjects();
        return known.empty() ? nullptr : known.begin()->first;
    }

    void setTimeline(Timeline::Object const* timeline)
    {
        Timeline::Object const* current = this->timeline();
        if (current == timeline)
            return;
        if (current)
            Timeline::Details::ObjectViewBase::forget(current);
        if (timeline)
            Timeline::Details::ObjectViewBase::observe(timeline);
    }

    void addOverlay(Overlay::Preset* preset)
    {
        std::unique_ptr<Overlay::Preset> dropped(preset);
        int const type = preset->type;
        std::string const tag = preset->tag;
        Timeline::Object const* target = timeline();
        if (!target)
            return;
        addOverlayClip(target, preset);
        // The new clip owns the preset from now on; a refused request leaves it to this drop.
        for (auto const& entry : target->clips) {
            if (entry.first->overlay == preset) {
                dropped.release();
                break;
            }
        }
        if (dropped)
            return;
        if (target->selection && !target->selection->items.empty())
            emit handler->editRequested(*target->selection->items.begin());
        Statistics::CollectionItemType const item
            = type >= 1 && type <= 3 ? Statistics::CollectionItemType(type) : Statistics::TitleItem;
        PubSub::Publisher<Statistics::CollectionItemAddedNotification>::publish(
            Statistics::CollectionItemAddedNotification(item, tag, Statistics::PlayerDragAndDrop));
    }

    DragAndDropHandler* handler;
    QMultiMap<QObject*, AbstractHandler*> handlers;
    bool enabled = true;
};

DragAndDropHandler::DragAndDropHandler(QObject* parent)
    : QObject(parent)
    , d(new Impl(this))
{ }

DragAndDropHandler::~DragAndDropHandler() = default;

void DragAndDropHandler::registerSource(QObject* source, QFlags<DragAndDropHandler::Type> const& types)
{
    if (!source)
        return;
    if (types.testFlag(ProjectDrops))
        d->handlers.insert(source, new ProjectHandler(source));
    if (types.testFlag(OverlayDrops)) {
        Impl* impl = d;
        d->handlers.insert(source, new OverlayHandler(source, [impl](Overlay::Preset* preset) {
            impl->addOverlay(preset);
        }));
    }
    if (types.testFlag(ProjectDrops) && types.testFlag(OverlayDrops))
        d->handlers.insert(source, new PackageHandler(source));
    connect(source, &QObject::destroyed, d, [impl = d, source] { impl->handlers.remove(source); });
}

void DragAndDropHandler::installEventFilterTo(QObject* object)
{
    if (object)
        object->installEventFilter(this);
}

void DragAndDropHandler::handleEvent(QObject* source, QEvent* event)
{
    if (!d->enabled || !event)
        return;
    QEvent::Type const type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return;
    event->ignore();
    // The most recently added handler first: packages, overlays, projects.
    for (AbstractHandler* handler : d->handlers.values(source)) {
        switch (type) {
        case QEvent::DragEnter:
            handler->handleDragEnterEvent(static_cast<QDragEnterEvent*>(event));
            break;
        case QEvent::DragMove:
            handler->handleDragMoveEvent(static_cast<QDragMoveEvent*>(event));
            break;
        default:
            handler->handleDropEvent(static_cast<QDropEvent*>(event));
            break;
        }
        if (event->isAccepted())
            break;
    }
}

void DragAndDropHandler::setTimeline(Timeline::Object const* timeline)
{
    d->setTimeline(timeline);
}

void DragAndDropHandler::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

bool DragAndDropHandler::isEnabled() const
{
    return d->enabled;
}

Timeline::Object const* DragAndDropHandler::timeline() const
{
    return d->timeline();
}

bool DragAndDropHandler::eventFilter(QObject* watched, QEvent* event)
{
    handleEvent(watched, event);
    return QObject::eventFilter(watched, event);
}
