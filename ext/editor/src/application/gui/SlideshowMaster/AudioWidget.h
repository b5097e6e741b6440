#pragma once

#include <QPersistentModelIndex>
#include <QVariant>
#include <QWidget>

class QEvent;
class VSliderThumb;

namespace Ui {
class AudioWidget;
}

// One row of the slideshow's music list, shown as the row's persistent editor. It keeps nothing of
// the track: it shows the row's roles and turns every user action into a request for its row.
class AudioWidget : public QWidget
{
    Q_OBJECT
public:
    // Values of the play button's "action" property.
    static char const* const ACTION_STOP;
    static char const* const ACTION_PLAY;

    AudioWidget(QModelIndex const& index, QWidget* parent);
    ~AudioWidget() override;

    void updateView();
    // Crossing trims make no sense: both are dropped.
    void checkBordersValidity();

signals:
    void removeRequested(QModelIndex const& index);
    void changeRequested(QModelIndex const& index, int role, QVariant value);

public slots:
    void remove();
    void togglePlaying();
    void setVolume(int value);
    void showVolumeTooltip(int value);
    void setPosition(qint64 time);
    void toogleLeftBorder(int state);
    void toogleRightBorder(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void highlightKeptPart();

    Ui::AudioWidget* ui;
    QPersistentModelIndex m_index;
    // Set while updateView moves the controls, so that showing a value does not send it back.
    bool m_positionGuard = false;
    bool m_volumeGuard = false;
    VSliderThumb* m_leftBorder;
    VSliderThumb* m_rightBorder;
};
