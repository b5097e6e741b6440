#pragma once

#include <QObject>

class QWidget;

// Shows the one-time tutorial pages of the main window. Not built yet: it shows none.
class TutorialHandler : public QObject
{
    Q_OBJECT
public:
    explicit TutorialHandler(QWidget* parent);
    ~TutorialHandler() override;
};
