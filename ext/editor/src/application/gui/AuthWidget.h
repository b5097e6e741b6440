#pragma once

#include <QWidget>

#include <memory>

namespace Vorlix::Social {

namespace Ability {
class Auth;
}

// Sign-in to one social network: its logo, Login or Logout, and while signed in "You logged in as" with the
// account's name linked to its profile. The state is always the authorizer's, read again on setAuthorizer, after
// each sign-in answer and after each sign-out. Answers that come after the widget is gone are dropped; the widget
// cancels what it still waits for when it is destroyed.
class AuthWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AuthWidget(QWidget* parent = nullptr);
    ~AuthWidget() override;

    // Not owned. When it is a QObject, its destruction is noticed and the widget then does nothing.
    void setAuthorizer(Ability::Auth* authorizer);
    // Shows the authorizer's sign-in state and, when signed in, asks for the account's name and profile.
    void updateUi();
    // Writes the status line once both the name and the profile address are known.
    void updateStatus();

public slots:
    void login();
    void logout();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Social
