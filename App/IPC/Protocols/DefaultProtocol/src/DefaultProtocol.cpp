#include "DefaultProtocol/DefaultProtocol.h"

#include <glog/logging.h>

namespace Vorlix::App {

const QString DefaultProtocol::BEGIN_COMMAND = QStringLiteral("<");
const QString DefaultProtocol::SEPARATOR_COMMAND_VALUE = QStringLiteral(":");
const QString DefaultProtocol::END_COMMAND = QStringLiteral(">");

const QString DefaultProtocol::OPEN_PROJECT = QStringLiteral("OPEN_PROJECT");
const QString DefaultProtocol::ADD_FILES = QStringLiteral("ADD_FILES");
const QString DefaultProtocol::LOCALES_CHANGED = QStringLiteral("LOCALES_CHANGED");
const QString DefaultProtocol::START_FROM = QStringLiteral("START_FROM");
const QString DefaultProtocol::REQUEST_AVAILABILITY = QStringLiteral("REQUEST_AVAILABILITY");
const QString DefaultProtocol::AVAILABLE_STATE = QStringLiteral("AVAILABLE_STATE");
const QString DefaultProtocol::REQUEST_PREPARE_TO_CAPTURE = QStringLiteral("PREPARE_TO_CAPTURE");
const QString DefaultProtocol::REQUEST_SWITCH_PRESET_TAB = QStringLiteral("SWITCH_PRESET_TAB");

namespace {

QByteArray Build(const QString& command, const QString& value)
{
    return (DefaultProtocol::BEGIN_COMMAND + command + DefaultProtocol::SEPARATOR_COMMAND_VALUE + value
        + DefaultProtocol::END_COMMAND)
        .toUtf8();
}

// Whole-text match of "<COMMAND:(.*)>" with "." taking any byte but CR and LF, over the message up to its first
// zero byte. Done by hand in one pass: a backtracking matcher recurses per character and overflows the stack on
// long input.
bool MatchCommand(const QByteArray& prefix, const QByteArray& message, QByteArray& value)
{
    const int zero = message.indexOf('\0');
    const QByteArray text = zero < 0 ? message : message.left(zero);
    if (text.size() < prefix.size() + 1 || !text.startsWith(prefix) || !text.endsWith('>'))
        return false;
    const QByteArray middle = text.mid(prefix.size(), text.size() - prefix.size() - 1);
    if (middle.contains('\r') || middle.contains('\n'))
        return false;
    value = middle;
    return true;
}

bool ParsingMessage(const QString& command, const QByteArray& message, QString& value)
{
    if (!message.contains((DefaultProtocol::BEGIN_COMMAND + command).toUtf8()))
        return false;
    QByteArray captured;
    if (!MatchCommand((DefaultProtocol::BEGIN_COMMAND + command + DefaultProtocol::SEPARATOR_COMMAND_VALUE).toUtf8(),
            message, captured)) {
        LOG(ERROR) << "bool Vorlix::App::(anonymous namespace)::ParsingMessage(const QString &, const QByteArray &, "
                      "QString &)"
                   << ": "
                   << "Cannot parsing command (command, message) " << qUtf8Printable(command) << " , "
                   << message.constData();
        return false;
    }
    value = QString::fromUtf8(captured);
    return true;
}

} // namespace

DefaultProtocol::DefaultProtocol()
    : m_handlers(std::make_unique<Core::EventHandlerList<DefaultProtocolEvents, Core::SyncExecutePolicy>>())
{ }

DefaultProtocol::~DefaultProtocol() = default;

void DefaultProtocol::RegisterEventHandler(DefaultProtocolEvents* handler)
{
    m_handlers->RegisterEventHandler(handler);
}

void DefaultProtocol::UnregisterEventHandler(DefaultProtocolEvents* handler)
{
    if (handler)
        m_handlers->UnregisterEventHandler(handler);
}

QByteArray DefaultProtocol::OpenProject(const QString& path)
{
    return Build(OPEN_PROJECT, path);
}

QByteArray DefaultProtocol::AddFiles(const QStringList& paths)
{
    QStringList kept = paths;
    kept.removeAll(QString());
    return Build(ADD_FILES, kept.join(QLatin1Char(';')));
}

QByteArray DefaultProtocol::ChangeLocale(const QString& locale)
{
    return Build(LOCALES_CHANGED, locale);
}

QByteArray DefaultProtocol::StartFrom(const QString& who)
{
    return Build(START_FROM, who);
}

QByteArray DefaultProtocol::RequestAvailability(const QString& who)
{
    return Build(REQUEST_AVAILABILITY, who);
}

QByteArray DefaultProtocol::AvailableState(const QString& who)
{
    return Build(AVAILABLE_STATE, who);
}

QByteArray DefaultProtocol::PrepareToStartCapture(const QString& who)
{
    return Build(REQUEST_PREPARE_TO_CAPTURE, who);
}

QByteArray DefaultProtocol::SwitchPresetTab(const QString& tab)
{
    return Build(REQUEST_SWITCH_PRESET_TAB, tab);
}

void DefaultProtocol::NewApplication(const QString& member)
{
    m_handlers->PerformForEachEventHandler(&DefaultProtocolEvents::OnNewApplication, member);
}

void DefaultProtocol::ApplicationQuit(const QString& member)
{
    m_handlers->PerformForEachEventHandler(&DefaultProtocolEvents::OnApplicationQuit, member);
}

void DefaultProtocol::ParseMessageAndExecCallBack(const QByteArray& message)
{
    VLOG(30) << message.constData();

    using Handler = void (DefaultProtocolEvents::*)(const QString&);
    struct Command
    {
        const QString& name;
        Handler handler;
    };
    // The order is part of the protocol: the first command recognised wins.
    const Command commands[] = {
        {LOCALES_CHANGED, &DefaultProtocolEvents::OnChangedLocale},
        {START_FROM, &DefaultProtocolEvents::OnStartFrom},
        {REQUEST_AVAILABILITY, &DefaultProtocolEvents::OnRequestAvailability},
        {AVAILABLE_STATE, &DefaultProtocolEvents::OnAvailableState},
        {OPEN_PROJECT, &DefaultProtocolEvents::OnOpenProject},
        {ADD_FILES, nullptr},
        {REQUEST_PREPARE_TO_CAPTURE, &DefaultProtocolEvents::OnPrepareToCapture},
        {REQUEST_SWITCH_PRESET_TAB, &DefaultProtocolEvents::OnSwitchPresetsTab},
    };
    for (const Command& command : commands) {
        QString value;
        if (!ParsingMessage(command.name, message, value))
            continue;
        if (command.handler) {
            m_handlers->PerformForEachEventHandler(command.handler, value);
        } else {
            const QStringList paths = value.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
            m_handlers->PerformForEachEventHandler(&DefaultProtocolEvents::OnAddFiles, paths);
        }
        return;
    }
    m_handlers->PerformForEachEventHandler(&DefaultProtocolEvents::OnErrorMessage, message);
}

} // namespace Vorlix::App
