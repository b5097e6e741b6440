#pragma once

#include "Slideshow/View.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <memory>

class QButtonGroup;
class SlideshowBuilder;
class SlideshowFileOpenHandler;
class StepFinish;
class StepMusic;
class StepPhoto;
class StepTransition;
class Ui_SlideshowMaster;

// The slideshow wizard: photos, transitions and music on three pages over a working slideshow that lives
// as long as the wizard, then the build into the timeline. The caller judges the outcome by the builder's
// state, not by the dialog's result.
class SlideshowMaster : public QDialog, public Slideshow::View
{
    Q_OBJECT
public:
    explicit SlideshowMaster(QWidget* parent);
    ~SlideshowMaster() override;

    // Takes the builder over.
    void setBuilder(SlideshowBuilder* builder);
    void setSupportedFileExtensions(QSet<QString> const& extensions);

    Slideshow::Object const* workingSlideshow() const { return m_slideshow; }

public slots:
    void gotoPhotos();
    void gotoTransitions();
    void gotoMusic();
    void updateControls();
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    using Slideshow::View::slideshowChanged;
    void slideshowChanged() override;

private:
    void updateDuration(long long duration);

    std::unique_ptr<Ui_SlideshowMaster> m_ui;
    std::unique_ptr<SlideshowBuilder> m_builder;
    std::unique_ptr<SlideshowFileOpenHandler> m_fileOpenHandler;
    Slideshow::Object const* m_slideshow = nullptr;
    std::unique_ptr<Slideshow::Object> m_unowned;
    QButtonGroup* m_steps = nullptr;
    StepPhoto* m_photo = nullptr;
    StepTransition* m_transition = nullptr;
    StepMusic* m_music = nullptr;
    StepFinish* m_finish = nullptr;
    bool m_created = false;
};
