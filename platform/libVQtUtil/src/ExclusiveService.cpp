#include "libVQtUtil/ExclusiveService.h"

ExclusiveService::ExclusiveService(QObject* parent)
    : QObject(parent)
{ }

ExclusiveService::~ExclusiveService() = default;

QObject* ExclusiveService::currentClient() const
{
    return m_current.data();
}

void ExclusiveService::attach(ExclusiveClient* client)
{
    m_clients.removeAll(nullptr);
    if (!m_clients.contains(client))
        m_clients.append(client);
}

void ExclusiveService::detach(ExclusiveClient* client)
{
    m_clients.removeAll(client);
    m_clients.removeAll(nullptr);
    if (m_current == client) {
        m_current = nullptr;
        emit clientChanged(nullptr);
    }
}

void ExclusiveService::take(ExclusiveClient* client)
{
    if (m_current == client)
        return;
    QPointer<ExclusiveClient> const previous = m_current;
    m_current = client;
    emit clientChanged(client);
    if (previous) {
        emit previous->intercepted();
        if (previous)
            emit previous->released();
    }
    // Signals may destroy clients: walk a copy of guarded pointers.
    QList<QPointer<ExclusiveClient>> const others = m_clients;
    for (QPointer<ExclusiveClient> const& other : others) {
        if (other && other != client)
            emit other->otherClientAppeared();
    }
}

void ExclusiveService::end(ExclusiveClient* by)
{
    QPointer<ExclusiveClient> const holder = m_current;
    if (!holder)
        return;
    m_current = nullptr;
    emit clientChanged(nullptr);
    if (holder != by && holder)
        emit holder->intercepted();
    if (holder)
        emit holder->released();
}

ExclusiveClient::ExclusiveClient(ExclusiveService* service, QObject* parent)
    : QObject(parent)
{
    setService(service);
}

ExclusiveClient::~ExclusiveClient()
{
    // A holder that goes away leaves the service free; it tells nobody but the service's watchers.
    if (m_service)
        m_service->detach(this);
}

void ExclusiveClient::setService(ExclusiveService* service)
{
    if (m_service == service)
        return;
    if (m_service) {
        bool const held = isInUse();
        m_service->detach(this);
        if (held)
            emit released();
    }
    m_service = service;
    if (m_service)
        m_service->attach(this);
}

void ExclusiveClient::use()
{
    if (m_service)
        m_service->take(this);
}

void ExclusiveClient::finalize()
{
    if (m_service && isInUse())
        m_service->end(this);
}

void ExclusiveClient::breakAll()
{
    if (m_service)
        m_service->end(this);
}

bool ExclusiveClient::isInUse() const
{
    return m_service && m_service->m_current == this;
}
