#pragma once

#include "Film/Details/ObjectViewBase.h"

namespace Film {

// The view of the film-maker model that reports each changed setting with its previous value.
class View : public Details::ObjectViewBase
{
public:
    View();
    ~View() override;

protected:
    using Details::ObjectViewBase::filmChanged;
    void filmChanged(Film::Object const* film, Film::Object const* before, Film::Object const* after) override;

    virtual void expectedDurationChanged(Film::Object const*, long long) { }
    virtual void fitToAudioChanged(Film::Object const*, bool) { }
    virtual void audioBalanceChanged(Film::Object const*, int) { }
};

} // namespace Film
