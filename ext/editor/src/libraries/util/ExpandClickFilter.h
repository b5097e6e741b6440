#pragma once

#include <QObject>

class QAbstractButton;

// Turns a mouse press anywhere on a widget into a click of a button (a header whose whole area
// toggles its expand button). The target still gets the press.
class ExpandClickFilter : public QObject
{
    Q_OBJECT
public:
    ExpandClickFilter(QAbstractButton* button, QObject* target);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
    QObject* m_target;
};
