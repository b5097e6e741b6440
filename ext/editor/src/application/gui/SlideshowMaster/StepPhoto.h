#pragma once

#include "Slideshow/View.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

class QTime;
class Ui_StepPhoto;

// The slideshow wizard's photo page: adds photo files and folders to the strip, sets the default slide duration and
// the automatic zoom choice. Holds no slides itself; it shows the observed slideshow and asks it for changes.
class StepPhoto : public QWidget, public Slideshow::View
{
    Q_OBJECT

public:
    StepPhoto(Slideshow::Object const* slideshow, QWidget* parent);
    ~StepPhoto() override;

    // Patterns ("*.jpg") of the files the strip takes when they are dropped.
    void setSupportedFileExtensions(QSet<QString> const& extensions);
    bool autoPanAndZoom() const;

public slots:
    void addFiles();
    void addFolder();
    void setDefaultDuration(QTime const& duration);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    using Slideshow::View::slideshowChanged;
    void slideshowChanged() override;

private:
    void updateSlideDefaultDuration();
    void showZoomTip();
    void updateSelectionButtons();

    Ui_StepPhoto* m_ui;
    Slideshow::Object const* m_slideshow;
};
