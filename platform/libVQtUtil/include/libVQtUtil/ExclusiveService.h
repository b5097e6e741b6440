#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ExclusiveClient;

// Something one client at a time may use (the player's editing scene, the player). The service
// only records who holds it; the clients decide when to take and give it back.
class ExclusiveService : public QObject
{
    Q_OBJECT
public:
    explicit ExclusiveService(QObject* parent = nullptr);
    ~ExclusiveService() override;

    // The client that holds the service, null when none.
    QObject* currentClient() const;

signals:
    // The holder changed; null when nobody holds the service any more.
    void clientChanged(QObject* client);

private:
    friend class ExclusiveClient;

    void attach(ExclusiveClient* client);
    void detach(ExclusiveClient* client);
    void take(ExclusiveClient* client);
    // Ends the current use; `by` is the client that asked for it (may be the holder itself).
    void end(ExclusiveClient* by);

    QPointer<ExclusiveClient> m_current;
    QList<QPointer<ExclusiveClient>> m_clients;
};

// One party that competes for an exclusive service.
class ExclusiveClient : public QObject
{
    Q_OBJECT
public:
    explicit ExclusiveClient(ExclusiveService* service = nullptr, QObject* parent = nullptr);
    ~ExclusiveClient() override;

    void setService(ExclusiveService* service);
    ExclusiveService* service() const { return m_service; }

    // Takes the service; whoever held it loses it.
    void use();
    // Gives the service back when this client holds it.
    void finalize();
    // Ends the current use of the service, whoever holds it.
    void breakAll();
    bool isInUse() const;

signals:
    // Another client took the service from this one, or broke its use.
    void intercepted();
    // This client's use of the service ended, for whatever reason.
    void released();
    // Another client took the service.
    void otherClientAppeared();

private:
    QPointer<ExclusiveService> m_service;
};
