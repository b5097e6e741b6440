#pragma once

#include <QObject>

#include <functional>
#include <vector>

// Guards a modal step of the main window: a close or load request that arrives while the step runs
// cancels it and is replayed, in order, when the step has unwound (when the Waiter is destroyed).
class Waiter : public QObject
{
    Q_OBJECT
public:
    Waiter();
    ~Waiter() override;

    bool isCancelled() const { return m_cancelled; }
    // False from the moment the destructor starts.
    bool isActive() const { return m_active; }
    // Appends work for after the step.
    void defer(std::function<void()> action);
    // Sets the cancelled flag and emits cancelled().
    void cancel();

signals:
    void cancelled();

private:
    bool m_cancelled = false;
    bool m_active = true;
    std::vector<std::function<void()>> m_deferred;
};
