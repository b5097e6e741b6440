#pragma once

#include <QObject>

// One level of a panel's editor stack: it says when the panel loads its controls from the clips,
// applies them to the clips, or resets.
class AbstractEditor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void load();
    void apply();
    void reset();
};
