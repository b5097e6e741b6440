#pragma once

// The accessibility bus of a program session, read and driven the way a screen reader does.
#include <testsupport/ProgramSession.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <iterator>
#include <optional>

// An accessible object on the accessibility bus: the bus name of its program and its path.
struct AccessibleRef
{
    QString service;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(AccessibleRef)
Q_DECLARE_METATYPE(QList<AccessibleRef>)

inline QDBusArgument& operator<<(QDBusArgument& argument, AccessibleRef const& ref)
{
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

inline QDBusArgument const& operator>>(QDBusArgument const& argument, AccessibleRef& ref)
{
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

namespace Klipwerk::Test::Program {

// An accessible as a screen reader speaks it.
struct Accessible
{
    AccessibleRef ref;
    QString role;
    QString name;
};

// An event a program sent on the bus: its kind ("ChildrenChanged", "StateChanged"...), detail
// ("add", "showing"...), the path of its source and the path of the object it names, if any.
struct AccessibleEvent
{
    QString kind;
    QString detail;
    QString source;
    QString named;
};

// The object events programs send, in the order they come.
class AccessibleEventLog : public QObject
{
    Q_OBJECT
public:
    QList<AccessibleEvent> events;

public slots:
    void seen(QDBusMessage const& message)
    {
        QVariantList const arguments = message.arguments();
        AccessibleRef named;
        QDBusVariant const data = arguments.value(3).value<QDBusVariant>();
        if (data.variant().canConvert<QDBusArgument>())
            data.variant().value<QDBusArgument>() >> named;
        events << AccessibleEvent {message.member(), arguments.value(0).toString(), message.path(), named.path.path()};
    }
};

// The accessibility bus of a session, as a screen reader uses it: a session bus of the session's
// own, on which the accessibility bus is launched before any program starts, so that programs
// started afterwards (with the session's environment) take part in it.
class AccessibilityBus
{
public:
    explicit AccessibilityBus(ProgramSession& session)
    {
        qDBusRegisterMetaType<AccessibleRef>();
        qDBusRegisterMetaType<QList<AccessibleRef>>();
        QProcess* daemon = session.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon) {
            m_error = QStringLiteral("dbus-daemon does not start");
            return;
        }
        QByteArray line;
        ProgramSession::waitFor(
            [&] {
                line += daemon->readAllStandardOutput();
                return line.contains('\n') || daemon->state() == QProcess::NotRunning;
            },
            10000);
        QString const address = QString::fromUtf8(line).trimmed();
        if (address.isEmpty()) {
            m_error = QStringLiteral("the session bus gave no address");
            return;
        }
        session.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        // Programs of the session always talk to the accessibility bus, as with a screen reader on.
        session.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));

        QDBusConnection sessionBus = QDBusConnection::connectToBus(address, sessionName());
        QDBusMessage const reply = sessionBus.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
            QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        QString const a11yAddress = reply.arguments().value(0).toString();
        if (a11yAddress.isEmpty()) {
            m_error = QStringLiteral("no accessibility bus: ") + reply.errorMessage();
            return;
        }
        m_bus = QDBusConnection::connectToBus(a11yAddress, busName());
        // The registry starts on its first call; programs that start later find it.
        m_ready = m_bus.isConnected() && children(registry()).has_value();
        if (!m_ready)
            m_error = QStringLiteral("the accessibility registry does not answer");
    }

    ~AccessibilityBus()
    {
        QDBusConnection::disconnectFromBus(busName());
        QDBusConnection::disconnectFromBus(sessionName());
    }

    AccessibilityBus(AccessibilityBus const&) = delete;
    AccessibilityBus& operator=(AccessibilityBus const&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }

    // From now on the programs send their object events, as to a screen reader, and the log gets them.
    bool listen()
    {
        for (char const* kind : {"StateChanged", "ChildrenChanged"}) {
            if (!m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                    QString::fromLatin1(kind), &m_log, SLOT(seen(QDBusMessage))))
                return false;
        }
        QDBusMessage registration = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("RegisterEvent"));
        registration << QStringLiteral("object:") << QStringList() << QString();
        return m_bus.call(registration, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }
    QList<AccessibleEvent> const& events() const { return m_log.events; }

    // The programs on the bus.
    QList<Accessible> programs() const { return childrenOf(describe(registry())); }

    QList<Accessible> childrenOf(Accessible const& parent) const
    {
        QList<Accessible> found;
        if (auto const list = children(parent.ref)) {
            for (AccessibleRef const& child : *list)
                found << describe(child);
        }
        return found;
    }

    // The first accessible at most `depth` levels below `from` (itself included) that the test accepts.
    std::optional<Accessible> find(
        Accessible const& from, std::function<bool(Accessible const&)> const& accepts, int depth = 24) const
    {
        if (accepts(from))
            return from;
        if (depth <= 0)
            return std::nullopt;
        for (Accessible const& child : childrenOf(from)) {
            if (auto found = find(child, accepts, depth - 1))
                return found;
        }
        return std::nullopt;
    }

    // The first accessible with the role and name in any program.
    std::optional<Accessible> find(QString const& role, QString const& name) const
    {
        for (Accessible const& program : programs()) {
            if (auto found = find(program, [&](Accessible const& a) { return a.role == role && a.name == name; }))
                return found;
        }
        return std::nullopt;
    }

    // The accessible the tree puts above this one.
    std::optional<Accessible> parentOf(Accessible const& accessible) const
    {
        QDBusMessage const reply = call(accessible.ref, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Parent")});
        QVariant const value = reply.arguments().value(0).value<QDBusVariant>().variant();
        if (!value.canConvert<QDBusArgument>())
            return std::nullopt;
        AccessibleRef ref;
        value.value<QDBusArgument>() >> ref;
        return describe(ref);
    }

    // The key of the accessible's first action, as a reader announces it ("Ctrl+E").
    QString keyBinding(Accessible const& accessible) const
    {
        return call(accessible.ref, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetKeyBinding"), {0})
            .arguments()
            .value(0)
            .toString();
    }

    // Where the accessible lies on the screen.
    QRect extents(Accessible const& accessible) const
    {
        QDBusMessage const reply = call(accessible.ref, QStringLiteral("org.a11y.atspi.Component"),
            QStringLiteral("GetExtents"), {QVariant::fromValue(0u)});
        int x = 0, y = 0, width = 0, height = 0;
        QDBusArgument const box = reply.arguments().value(0).value<QDBusArgument>();
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        return QRect(x, y, width, height);
    }

    // The names of the accessible's actions, in their order.
    QStringList actions(Accessible const& accessible) const
    {
        QDBusMessage const reply = call(accessible.ref, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), {QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("NActions")});
        int const count = reply.arguments().value(0).value<QDBusVariant>().variant().toInt();
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << call(accessible.ref, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetName"), {i})
                         .arguments()
                         .value(0)
                         .toString();
        }
        return names;
    }

    // The states the accessible reports ("focused", "selected", ...), by their names.
    QStringList states(Accessible const& accessible) const
    {
        static char const* const names[] = {"invalid", "active", "armed", "busy", "checked", "collapsed", "defunct",
            "editable", "enabled", "expandable", "expanded", "focusable", "focused", "has-tooltip", "horizontal",
            "iconified", "modal", "multi-line", "multiselectable", "opaque", "pressed", "resizable", "selectable",
            "selected", "sensitive", "showing", "single-line", "stale", "transient", "vertical", "visible"};
        QDBusMessage const reply
            = call(accessible.ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
        QList<uint> words;
        reply.arguments().value(0).value<QDBusArgument>() >> words;
        QStringList set;
        for (int word = 0; word < words.size(); ++word) {
            for (int bit = 0; bit < 32; ++bit) {
                int const index = word * 32 + bit;
                if ((words.at(word) & (1u << bit)) && index < int(std::size(names)))
                    set << QString::fromLatin1(names[index]);
            }
        }
        return set;
    }

    // Performs the accessible's action of that name, as a screen reader does, without waiting for the
    // program to finish it (it may open a modal question or a menu).
    bool perform(Accessible const& accessible, QString const& action) const
    {
        int const index = actions(accessible).indexOf(action);
        if (index < 0)
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(accessible.ref.service, accessible.ref.path.path(),
            QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"));
        call << index;
        return m_bus.send(call);
    }

    // Performs the first action of the first accessible with the role and name.
    bool press(QString const& role, QString const& name) const
    {
        auto const found = find(role, name);
        if (!found)
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            found->ref.service, found->ref.path.path(), QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"));
        call << 0;
        return m_bus.send(call);
    }

private:
    static QString busName() { return QStringLiteral("program-a11y"); }
    static QString sessionName() { return QStringLiteral("program-a11y-session"); }
    static AccessibleRef registry()
    {
        return {QStringLiteral("org.a11y.atspi.Registry"),
            QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    }

    QDBusMessage call(AccessibleRef const& ref, QString const& interface, QString const& method,
        QVariantList const& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(), interface, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, 10000);
    }

    std::optional<QList<AccessibleRef>> children(AccessibleRef const& ref) const
    {
        QDBusMessage const reply
            = call(ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        QList<AccessibleRef> list;
        reply.arguments().first().value<QDBusArgument>() >> list;
        return list;
    }

    Accessible describe(AccessibleRef const& ref) const
    {
        QDBusMessage const role
            = call(ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"));
        QDBusMessage const name = call(ref, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
        return {ref, role.arguments().value(0).toString(),
            name.arguments().value(0).value<QDBusVariant>().variant().toString().trimmed()};
    }

    QDBusConnection m_bus {QString()};
    AccessibleEventLog m_log;
    QString m_error;
    bool m_ready = false;
};

} // namespace Klipwerk::Test::Program
