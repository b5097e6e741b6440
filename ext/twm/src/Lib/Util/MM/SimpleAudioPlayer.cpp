#include "Util/MM/SimpleAudioPlayer.h"

#include <QSound>
#include <QString>

namespace Vorlix::Tarnwell {

void SimpleAudioPlayer::AsyncPlay(const ioPath& path)
{
    QSound::play(QString::fromStdString(path.string()));
}

} // namespace Vorlix::Tarnwell
