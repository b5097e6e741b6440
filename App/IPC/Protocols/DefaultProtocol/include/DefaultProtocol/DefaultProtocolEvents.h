#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Vorlix::App {

// Observer of the text protocol; override only what you handle.
class DefaultProtocolEvents
{
public:
    virtual ~DefaultProtocolEvents() = default;
    virtual void OnRequestAvailability(const QString& /*who*/) { }
    virtual void OnAvailableState(const QString& /*who*/) { }
    virtual void OnNewApplication(const QString& /*member*/) { }
    virtual void OnApplicationQuit(const QString& /*member*/) { }
    virtual void OnOpenProject(const QString& /*path*/) { }
    virtual void OnAddFiles(const QStringList& /*paths*/) { }
    virtual void OnChangedLocale(const QString& /*locale*/) { }
    virtual void OnStartFrom(const QString& /*who*/) { }
    virtual void OnErrorMessage(const QByteArray& /*message*/) { }
    virtual void OnPrepareToCapture(const QString& /*who*/) { }
    virtual void OnSwitchPresetsTab(const QString& /*tab*/) { }
};

} // namespace Vorlix::App
