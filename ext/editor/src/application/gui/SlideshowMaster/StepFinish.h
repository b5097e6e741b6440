#pragma once

#include <QWidget>

#include <memory>

class Ui_StepFinish;

// The wizard's last page: the progress of the build, then its outcome.
class StepFinish : public QWidget
{
    Q_OBJECT
public:
    explicit StepFinish(QWidget* parent);
    ~StepFinish() override;

    void setSlideshowCreated();

public slots:
    void changeProgress(int minimum, int maximum, int value);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_StepFinish> m_ui;
    bool m_created = false;
};
