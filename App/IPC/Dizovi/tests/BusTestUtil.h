#pragma once

#include <Dizovi/Listener.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <memory>
#include <vector>

namespace DizoviTest {

// A context name of this test alone: ctest runs cases in parallel processes.
inline QString UniqueContext(const char* tag)
{
    static int counter = 0;
    return QStringLiteral("%1-%2-%3-%4")
        .arg(QLatin1String(tag))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate());
}

template <class Predicate> bool WaitFor(Predicate predicate, int timeoutMs = 15000)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

class Recorder : public Vorlix::Dizovi::Listener
{
public:
    struct Message
    {
        QString from;
        QByteArray what;
    };
    struct Result
    {
        Vorlix::Dizovi::MessageId id;
        Vorlix::Dizovi::ErrorCode code;
    };

    void OnMessage(QString const& from, QByteArray const& what) override { messages.push_back({from, what}); }
    void OnResult(Vorlix::Dizovi::MessageId id, Vorlix::Dizovi::ErrorCode code, QString const&) override
    {
        results.push_back({id, code});
    }
    void OnNewMember(QString const& who) override { joined << who; }
    void OnMemberQuit(QString const& who) override { quit << who; }

    int ResultCount(Vorlix::Dizovi::MessageId id) const
    {
        int count = 0;
        for (const Result& result : results)
            count += result.id == id ? 1 : 0;
        return count;
    }
    bool HasResult(Vorlix::Dizovi::MessageId id, Vorlix::Dizovi::ErrorCode code) const
    {
        for (const Result& result : results) {
            if (result.id == id && result.code == code)
                return true;
        }
        return false;
    }
    bool HasMessage(QString const& from, QByteArray const& what) const
    {
        for (const Message& message : messages) {
            if (message.from == from && message.what == what)
                return true;
        }
        return false;
    }

    std::vector<Message> messages;
    std::vector<Result> results;
    QStringList joined;
    QStringList quit;
};

} // namespace DizoviTest
