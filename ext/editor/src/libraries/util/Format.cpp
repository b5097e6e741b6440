#include "Format.h"

#include "FormatDetails.h"

#include <formatconf/FrameInfo.h>
#include <formatconf/LayoutRecord.h>
#include <formatconf/SampleInfo.h>
#include <libVQtUtil/Formatting.h>
#include <libVQtUtil/StringConversion.h>
#include <localekit/LocalizationManager.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <numeric>

namespace Format {

namespace {

// The clock counts in 32 bits and wraps every 24 hours.
QTime clockAt(long long milliseconds)
{
    const auto wrapped
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds)));
    return QTime(0, 0).addMSecs(wrapped);
}

} // namespace

QString time(int seconds)
{
    const QTime t = clockAt(static_cast<long long>(seconds) * 1000);
    if (seconds < 3600)
        return t.toString(QStringLiteral("mm:ss"));
    if (seconds < 86400)
        return t.toString(QStringLiteral("hh:mm:ss"));
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(t.toString(QStringLiteral("mm:ss")));
}

QString timeMs(long long milliseconds)
{
    const QTime t = clockAt(milliseconds);
    const QString f = milliseconds % 1000 != 0 ? QStringLiteral("mm:ss.zzz") : QStringLiteral("mm:ss");
    const long long s = milliseconds / 1000;
    if (s < 3600)
        return t.toString(f);
    if (s < 86400)
        return t.toString(QStringLiteral("hh:") + f);
    return QStringLiteral("%1:%2").arg(s / 3600).arg(t.toString(f));
}

QString formatFull(long long milliseconds, bool withMilliseconds)
{
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(milliseconds / 3600000, 2, 10, QLatin1Char('0'))
                       .arg((milliseconds % 3600000) / 60000, 2, 10, QLatin1Char('0'))
                       .arg((milliseconds % 60000) / 1000, 2, 10, QLatin1Char('0'));
    if (withMilliseconds)
        text += QStringLiteral(".%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

QTime msToQTime(long long milliseconds)
{
    return clockAt(milliseconds);
}

QString prettyNumber(double value, char format, int precision)
{
    const auto i = static_cast<long long>(value);
    const auto j = static_cast<long long>(value + 0.5);
    if (i == j)
        return QString::number(i);
    return QString::number(value, format, precision);
}

QString videoResolution(Vorlix::Conf::FrameInfo const& frame)
{
    return Details::resolution(frame.width, frame.height);
}

QString videoSettings(Vorlix::Conf::FrameInfo const& frame)
{
    return Details::videoSettings(frame.width, frame.height);
}

QString audioSettings(Vorlix::Conf::SampleInfo const& sample, long long minBitrate, long long maxBitrate)
{
    return Details::audioSettings(sample.GetFrequency(), sample.GetChannelLayout(), minBitrate, maxBitrate);
}

QString projectSettings(Vorlix::Conf::FrameInfo const& frame, boost::rational<long long> const& frameRate,
    Vorlix::Conf::SampleInfo const& sample)
{
    const double rate = frameRate.denominator() != 0
        ? static_cast<double>(frameRate.numerator()) / static_cast<double>(frameRate.denominator())
        : 0.0;
    return Details::projectSettings(frame.width, frame.height, rate, sample.GetFrequency(), sample.GetChannelLayout());
}

namespace Details {

AspectRatio aspectRatio(long long width, long long height)
{
    // A 0x0 frame has no ratio; it shows as 0:0 instead of dividing by zero.
    const long long divisor = std::gcd(width, height);
    if (divisor == 0)
        return {0, 0};
    return {width / divisor, height / divisor};
}

QString resolution(long long width, long long height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

QString videoSettings(long long width, long long height)
{
    const AspectRatio aspect = aspectRatio(width, height);
    return QStringLiteral("%1x%2 %3:%4").arg(width).arg(height).arg(aspect.x).arg(aspect.y);
}

QString layoutName(int channelLayout)
{
    const auto localization = Vorlix::Core::GetLocalizationManagerForDomain("core");
    return Vorlix::Util::Utf8ToQString(localization->Translate(Vorlix::Conf::LayoutRecord::Find(channelLayout).name));
}

QString bitrate(long long minBitrate, long long maxBitrate)
{
    if (minBitrate == maxBitrate)
        return Vorlix::Util::FormatBitrate(minBitrate);
    return Vorlix::Util::FormatBitrate(minBitrate) + QStringLiteral(" - ") + Vorlix::Util::FormatBitrate(maxBitrate);
}

QString audioSettings(long long sampleRate, int channelLayout, long long minBitrate, long long maxBitrate)
{
    return QStringLiteral("%1 %2 %3")
        .arg(bitrate(minBitrate, maxBitrate))
        .arg(Vorlix::Util::FormatSampleRate(sampleRate))
        .arg(layoutName(channelLayout));
}

QString projectSettings(long long width, long long height, double frameRate, long long sampleRate, int channelLayout)
{
    const AspectRatio aspect = aspectRatio(width, height);
    return QStringLiteral("%1x%2 %3:%4 %5 %6, %7 %8")
        .arg(width)
        .arg(height)
        .arg(aspect.x)
        .arg(aspect.y)
        .arg(prettyNumber(frameRate, 'f', 2))
        .arg(QObject::tr("FPS"))
        .arg(Vorlix::Util::FormatSampleRate(sampleRate))
        .arg(layoutName(channelLayout));
}

} // namespace Details

} // namespace Format

namespace Format {

QString formatSignificant(qint64 milliseconds)
{
    const qint64 parts[] = {milliseconds / 3600000, (milliseconds % 3600000) / 60000, (milliseconds % 60000) / 1000,
        milliseconds % 1000};
    const char* const units[] = {"%1h", "%1m", "%1s", "%1ms"};
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] != 0)
            texts << QCoreApplication::translate("QTranslator", units[i]).arg(parts[i]);
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace Format
