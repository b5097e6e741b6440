#include "Film/View.h"

namespace Film {

View::View() = default;
View::~View() = default;

void View::filmChanged(Film::Object const* film, Film::Object const* before, Film::Object const* after)
{
    if (before->expectedDuration != after->expectedDuration)
        expectedDurationChanged(film, before->expectedDuration);
    if (before->fitDurationToAudio != after->fitDurationToAudio)
        fitToAudioChanged(film, before->fitDurationToAudio);
    if (before->audioBalance != after->audioBalance)
        audioBalanceChanged(film, before->audioBalance);
}

} // namespace Film
