#pragma once

#include <QStringList>
#include <QTimeEdit>

#include <memory>

// Time field whose digits stay in place: a deleted digit becomes 0, a typed digit overwrites, steps never wrap
// around midnight, and the display format is picked from a list to lose as little of the time as possible.
class VTimeEdit : public QTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(QString styleTag READ styleTag WRITE setStyleTag)
    Q_PROPERTY(QStringList displayFormatList READ displayFormatList WRITE setDisplayFormatList)

public:
    explicit VTimeEdit(QWidget* parent = nullptr);
    ~VTimeEdit() override;

    void setTime(const QTime& time);
    void setMaximumTime(const QTime& time);
    void setMSecStep(int step);
    int msecStep() const;

    QString styleTag() const;
    void setStyleTag(const QString& tag);
    QStringList displayFormatList() const;
    void setDisplayFormatList(const QStringList& formats);

    void stepBy(int steps) override;

public slots:
    void updateStyle();

signals:
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setBoundedTime(const QTime& time);

    struct Impl;
    std::unique_ptr<Impl> d;
};
