// The media-file information box of the interactive dialog strategy.
#include "DialogStrategy.h"

#include "Format.h"
#include "Media/File.h"

#include <formatconf/LayoutRecord.h>
#include <libApplication/Application.h>
#include <libVQtMediaUi/FileInfoDialog.h>
#include <libVQtUtil/StringConversion.h>

#include <QFileInfo>

#include <numeric>

namespace Dialog {

void DialogStrategy::showFileInfo(Media::File const* file) const
{
    if (!file)
        return;
    const QString path = file->path ? QString(*file->path) : QString();
    Vorlix::Gui::FileInfoDialog dialog(QFileInfo(path).fileName(), Vorlix::App::Application::GetMainWindow());
    dialog.setFormat(Vorlix::Util::Utf8ToQString(file->format));
    if (!file->videoTracks.empty()) {
        const auto* track = file->videoTracks.front();
        Vorlix::Gui::FileInfoDialog::VideoInfo info;
        info.codec = Vorlix::Util::Utf8ToQString(track->codecId);
        info.geometry = QSize(track->width, track->height);
        long long x = static_cast<long long>(track->width) * track->aspectX;
        long long y = static_cast<long long>(track->height) * track->aspectY;
        const long long divisor = std::gcd(x, y);
        if (divisor >= 2) {
            x /= divisor;
            y /= divisor;
        }
        info.aspect = QSize(int(x), int(y));
        info.duration = Format::msToQTime(file->length);
        info.frameRate = track->frameRateD != 0 ? double(track->frameRateN) / double(track->frameRateD) : 0.0;
        info.bitrate = track->bitrate;
        dialog.setVideoInfo(info);
    }
    if (!file->audioTracks.empty()) {
        const auto* track = file->audioTracks.front();
        Vorlix::Gui::FileInfoDialog::AudioInfo info;
        info.codec = Vorlix::Util::Utf8ToQString(track->codecId);
        info.channels = Vorlix::Conf::LayoutRecord::Find(track->channelLayout).channels;
        info.duration = Format::msToQTime(file->length);
        info.sampleRate = track->sampleRate;
        info.bitrate = track->bitrate;
        dialog.setAudioInfo(info);
    }
    dialog.exec();
}

} // namespace Dialog
