#pragma once

#include "VSlider.h"

#include <QStringList>

#include <memory>

// Time slider: maps a time range in milliseconds onto positions 0..1000, optionally narrowed to bounds.
class VTimelineSlider : public VSlider
{
    Q_OBJECT
    Q_PROPERTY(qlonglong startTime READ startTime WRITE setStartTime)
    Q_PROPERTY(qlonglong endTime READ endTime WRITE setEndTime)
    Q_PROPERTY(qlonglong leftBound READ leftBound WRITE setLeftBound)
    Q_PROPERTY(qlonglong rightBound READ rightBound WRITE setRightBound)
    Q_PROPERTY(qlonglong time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(QString styleTag READ styleTag WRITE setStyleTag)
    Q_PROPERTY(QStringList displayFormatList READ displayFormatList WRITE setDisplayFormatList)

public:
    enum BoundingMode {
        ZoomToBounds = 0, // the bound range fills the whole slider
        LimitToBounds = 1 // the whole range stays; the default thumb stops at the bounds
    };
    Q_ENUM(BoundingMode)

    explicit VTimelineSlider(QWidget* parent = nullptr);
    ~VTimelineSlider() override;

    void setTimeRange(qlonglong start, qlonglong end);
    qlonglong startTime() const;
    void setStartTime(qlonglong time);
    qlonglong endTime() const;
    void setEndTime(qlonglong time);

    void setBoundRange(qlonglong left, qlonglong right);
    qlonglong leftBound() const;
    void setLeftBound(qlonglong left);
    qlonglong rightBound() const;
    void setRightBound(qlonglong right);
    void removeBoundRange();

    BoundingMode boundingMode() const;
    void setBoundingMode(BoundingMode mode);

    qlonglong time() const;
    void setTime(qlonglong time);
    void reset();

    int time2position(qlonglong time) const;
    qlonglong position2time(int position) const;

    QString styleTag() const;
    void setStyleTag(const QString& tag);
    QStringList displayFormatList() const;
    void setDisplayFormatList(const QStringList& formats);

    // Text of the hover tool tip for a local x coordinate.
    QString hoverText(int x) const;

signals:
    void timeChanged(qlonglong time);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void updateTime(int position);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
