#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Vorlix::App {

// A system-wide lock, one per id and user, that keeps a second copy of a program from running. The
// holder listens on a local socket beside the lock (both in a folder only the user can enter) and
// answers the hand-overs of later launches (OtherInstancesHandler).
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // A later launch's working folder and arguments; true when the holder dealt with them.
    using HandOverHandler = std::function<bool(const QString& workingFolder, const QStringList& arguments)>;

    explicit SingleInstance(QString id, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Whether another process held the lock when this one was made.
    bool isOtherInstanceRunning() const { return m_otherRunning; }
    bool isLocked() const;
    // Waits up to timeoutMs for the lock; true when this object holds it afterwards.
    bool waitForOtherInstance(qint64 timeoutMs);

    // Who answers hand-overs; without one, or while the application quits, the answer is "not handled".
    void setHandOverHandler(HandOverHandler handler);

    // The user's private folder of locks and sockets ($XDG_RUNTIME_DIR/klipwerk, else a folder under
    // the temporary folder named after the user id), made with mode 0700; empty when no such
    // folder can be had.
    static QString runtimeFolder();
    static QString lockPath(const QString& id);
    static QString socketPath(const QString& id);

private:
    void startListening();

    class Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_otherRunning = false;
};

// Hands this launch over to the running holder of the lock.
class OtherInstancesHandler : public QObject
{
    Q_OBJECT
public:
    explicit OtherInstancesHandler(const QString& id, QObject* parent = nullptr);
    ~OtherInstancesHandler() override;

    // Sends the working folder and the arguments to the holder and waits for its answer.
    void processInstances();
    void processInstances(const QString& workingFolder, const QStringList& arguments);
    // Set when the holder took the launch over: this process is to end.
    bool isStopped() const { return m_stop; }

    static constexpr int answerTimeoutMs = 10000;

private:
    QString m_id;
    bool m_stop = false;
};

} // namespace Vorlix::App
