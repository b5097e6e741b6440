#include "Dizovi/Context.h"

#include "ClientWorker.h"
#include "ContextImpl.h"

#include <timekit/SteadyClock.h>

#include <Util/HandOver.h>

#include <QCoreApplication>

#include <algorithm>

namespace Vorlix::Dizovi {

Context::Context(QString const& context, QString const& client, std::shared_ptr<Listener> const& listener, int flags)
    : m_impl(std::make_unique<ContextImpl>(this, context, client, flags))
{
    qRegisterMetaType<MessageId>("Vorlix::Dizovi::MessageId");
    qRegisterMetaType<ErrorCode>("Vorlix::Dizovi::ErrorCode");

    ContextImpl* impl = m_impl.get();
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, impl, [impl] { impl->closing = true; });

    connect(
        this, &Context::GotMessage, this,
        [impl](QString const& from, QByteArray const& what) {
            impl->ForEachListener([&](Listener& l) { l.OnMessage(from, what); });
        },
        Qt::DirectConnection);
    connect(
        this, &Context::GotResult, this,
        [impl](MessageId id, ErrorCode code, QString const& description) {
            impl->ForEachListener([&](Listener& l) { l.OnResult(id, code, description); });
            if (ClientWorker* worker = impl->clientWorker)
                Util::invokeHandedOver(worker, [worker] { worker->DecNumOfSentMessagesWithoutResults(); });
        },
        Qt::DirectConnection);

    Listen(listener);
    impl->InitClient();
}

Context::~Context()
{
    blockSignals(true);
    m_impl->Cleanup();
    m_impl.reset();
}

void Context::Listen(std::shared_ptr<Listener> const& listener)
{
    if (listener)
        m_impl->listeners.push_back(listener);
}

MessageId Context::Say(QByteArray const& what)
{
    return Say(QString(), what);
}

MessageId Context::Say(QString const& recipient, QByteArray const& what)
{
    ClientWorker* worker = m_impl->clientWorker;
    if (!worker)
        return 0;
    const MessageId id = worker->PostMessage(recipient, what);
    m_impl->RequestSending();
    return id;
}

bool Context::HasMember(QString const& who) const
{
    ClientWorker* worker = m_impl->clientWorker;
    return worker && worker->HasMember(who);
}

QStringList Context::Members() const
{
    QStringList names;
    if (ClientWorker* worker = m_impl->clientWorker) {
        for (const QByteArray& name : worker->Members())
            names << QString::fromUtf8(name);
    }
    names.sort(Qt::CaseSensitive);
    return names;
}

namespace {

// Runs the thread's events until the condition holds or the time-out passed; no sleeping.
template <class Condition> bool WaitUntil(long long timeoutMs, Condition condition)
{
    const auto start = TimeKit::SteadyNow();
    for (;;) {
        if (condition())
            return true;
        if (TimeKit::ElapsedMs(start) >= timeoutMs)
            return condition();
        QCoreApplication::processEvents();
    }
}

} // namespace

bool Context::WaitMember(QString const& who, long long timeoutMs) const
{
    if (!m_impl->clientWorker)
        return false;
    return WaitUntil(timeoutMs, [this, &who] { return HasMember(who); });
}

bool Context::WaitForAllMessagesSent(long long timeoutMs)
{
    if (!m_impl->clientWorker)
        return false;
    return WaitUntil(timeoutMs, [this] {
        ClientWorker* worker = m_impl->clientWorker;
        return worker && !worker->HasOutgoingMessages() && worker->NumOfSentMessagesWithoutResults() < 1;
    });
}

bool Context::WaitForAllMessagesSentIgnoringResults(long long timeoutMs)
{
    if (!m_impl->clientWorker)
        return false;
    return WaitUntil(timeoutMs, [this] {
        ClientWorker* worker = m_impl->clientWorker;
        return worker && !worker->HasOutgoingMessages();
    });
}

} // namespace Vorlix::Dizovi
