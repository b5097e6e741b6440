#pragma once

#include "handler/AbstractFileOpenHandler.h"

#include "PubSub/Subscriber.h"
#include "Slideshow/FileAddingNotification.h"
#include "Slideshow/View.h"

// Watches the files the slideshow wizard adds, tells the user when some cannot be opened and takes the
// music entries of failed files out of the slideshow; slides of failed files stay, marked broken.
class SlideshowFileOpenHandler : public AbstractFileOpenHandler,
                                 public Slideshow::View,
                                 public PubSub::Subscriber<Slideshow::FileAddingNotification>
{
    Q_OBJECT
public:
    explicit SlideshowFileOpenHandler(QObject* parent);
    ~SlideshowFileOpenHandler() override;

    // The slideshow whose added files are watched; null for none.
    void setSlideshow(Slideshow::Object const* slideshow);
    Slideshow::Object const* slideshow() const { return m_slideshow; }

    void notify(Slideshow::FileAddingNotification const& notification) override;

protected:
    void makeProcessErrors() override;
    using Slideshow::Details::ObjectViewBase::slideshowRemoved;
    void slideshowRemoved(Slideshow::Object const* slideshow) override;

private:
    Slideshow::Object const* m_slideshow = nullptr;
};
