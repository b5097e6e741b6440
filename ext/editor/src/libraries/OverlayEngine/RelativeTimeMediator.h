#pragma once

#include <QObject>
#include <QPair>

class QTimeLine;

// Maps the time of a shared time line into the local time of one item: times inside the relative range
// come out shifted to start at 0, times outside it come out as nothing, so the driven animation stays
// where it was last put.
class RelativeTimeMediator : public QObject
{
    Q_OBJECT
public:
    explicit RelativeTimeMediator(QObject* parent = nullptr);
    // Follows the time line's frames (its frame number is the time).
    explicit RelativeTimeMediator(QTimeLine* timeLine, QObject* parent = nullptr);
    ~RelativeTimeMediator() override;

    void setRelativeRange(int start, int end);
    QPair<int, int> range() const;

public slots:
    void setCurrentTime(int time);

signals:
    void timeChanged(int time);
    void sourceTimeChanged(int time);

private:
    int m_start = 0;
    int m_end = 0;
};
