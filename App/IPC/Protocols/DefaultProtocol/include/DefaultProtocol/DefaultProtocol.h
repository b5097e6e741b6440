#pragma once

#include <DefaultProtocol/DefaultProtocolEvents.h>

#include <corebase/EventHandlerList.h>

#include <memory>

namespace Vorlix::App {

// The text commands the family's programs exchange over the bus: "<" NAME ":" value ">" in UTF-8, one command
// per message, no escaping. Builders make the texts; ParseMessageAndExecCallBack turns a received text into an
// observer call.
class DefaultProtocol
{
public:
    static const QString BEGIN_COMMAND;
    static const QString SEPARATOR_COMMAND_VALUE;
    static const QString END_COMMAND;

    static const QString OPEN_PROJECT;
    static const QString ADD_FILES;
    static const QString LOCALES_CHANGED;
    static const QString START_FROM;
    static const QString REQUEST_AVAILABILITY;
    static const QString AVAILABLE_STATE;
    static const QString REQUEST_PREPARE_TO_CAPTURE;
    static const QString REQUEST_SWITCH_PRESET_TAB;

    DefaultProtocol();
    ~DefaultProtocol();

    void RegisterEventHandler(DefaultProtocolEvents* handler);
    void UnregisterEventHandler(DefaultProtocolEvents* handler);

    static QByteArray OpenProject(const QString& path);
    // Empty entries are left out.
    static QByteArray AddFiles(const QStringList& paths);
    static QByteArray ChangeLocale(const QString& locale);
    static QByteArray StartFrom(const QString& who);
    static QByteArray RequestAvailability(const QString& who);
    static QByteArray AvailableState(const QString& who);
    static QByteArray PrepareToStartCapture(const QString& who);
    static QByteArray SwitchPresetTab(const QString& tab);

    // Local notifications of bus membership.
    void NewApplication(const QString& member);
    void ApplicationQuit(const QString& member);

    // Recognises one received command and calls the matching observer operation, or OnErrorMessage.
    void ParseMessageAndExecCallBack(const QByteArray& message);

private:
    std::unique_ptr<Core::EventHandlerList<DefaultProtocolEvents, Core::SyncExecutePolicy>> m_handlers;
};

} // namespace Vorlix::App
