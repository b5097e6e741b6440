#pragma once

#include "Progress/State.h"

#include <QObject>

// The client side of an analysis controller: a window or wizard starts a run through it and follows its
// percentage and state by the two signals. GUI thread only.
class AbstractAnalyzeHelper : public QObject
{
    Q_OBJECT
public:
    explicit AbstractAnalyzeHelper(QObject* parent = nullptr);
    ~AbstractAnalyzeHelper() override;

    virtual void start() = 0;
    virtual void cancel() = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;

    Progress::State currentState() const { return m_state; }
    int currentProgress() const { return m_progress; }

signals:
    void progress(int percent);
    void stateChanged(Progress::State state);

protected:
    Progress::State m_state = Progress::Idle;
    int m_progress = 0; // percent
};
