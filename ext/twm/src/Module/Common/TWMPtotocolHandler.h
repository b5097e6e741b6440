#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace Vorlix::TW::Module::Common {

class IModule;

// Answers the program's own "twm://" links: twm://showsettingsdialog/<Page> opens the settings dialog.
class TWMPtotocolHandler : public QObject
{
    Q_OBJECT
public:
    // The module owns the handler and outlives it.
    explicit TWMPtotocolHandler(IModule* module);
    ~TWMPtotocolHandler() override;

    // Registers for the scheme with the desktop services and for links opened inside the program.
    void RegisterForScheme();

public slots:
    void Handle(QUrl const& url);

public:
    void OpenSettingsDialogOnPage(QString const& word);

private:
    IModule* m_module;
};

} // namespace Vorlix::TW::Module::Common
