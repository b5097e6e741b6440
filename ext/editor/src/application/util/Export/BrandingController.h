#pragma once

#include <QPixmap>

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

// Appends the look-and-feel's outro picture to an export: 5 s of the picture, fading in and out over
// one second each, and as much more sound. Without a picture the streams pass unchanged.
class BrandingController
{
public:
    static constexpr long long outroDuration = 5000000; // microseconds

    QPixmap outro;

    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> addBranding(
        Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream) const;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> addBranding(
        Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream) const;

    // The picture's opacity at t within [start, end] (microseconds).
    static double envelope(long long t, long long start, long long end);
};
