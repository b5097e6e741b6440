#include "SyncPattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <X11/Xlib.h>

namespace Vorlix::Tarnwell::Synthetic {

class SyncPattern::Impl
{
public:
    Options options;
    Display* display = nullptr;
    unsigned long window = 0;
    FILE* sound = nullptr;
    std::chrono::steady_clock::time_point epoch;
    std::thread thread;
    std::atomic<bool> stopping {false};
    std::vector<long long> bursts;

    long long nowMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count();
    }

    void run()
    {
        const int screen = DefaultScreen(display);
        GC white = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, white, WhitePixel(display, screen));
        GC black = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, black, BlackPixel(display, screen));
        std::vector<std::int16_t> burst(static_cast<std::size_t>(48 * options.burstMs));
        for (std::size_t i = 0; i < burst.size(); ++i)
            burst[i] = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 48000));
        const int width = options.screen.width();
        const int height = options.screen.height();
        long long period = 0;
        bool lit = false;
        int squareX = -1;
        while (!stopping) {
            const long long t = nowMs();
            const bool flash = t >= options.periodMs && t % options.periodMs < options.flashMs;
            if (flash != lit) {
                XFillRectangle(display, window, flash ? white : black, 0, FlashTop, static_cast<unsigned>(width),
                    static_cast<unsigned>(height - FlashTop));
                lit = flash;
                squareX = -1;
            }
            if (options.movingSquare && !flash) {
                // Across the window once every four seconds.
                const int x = static_cast<int>((t % 4000) * (width - 100) / 4000);
                if (squareX >= 0)
                    XFillRectangle(display, window, black, squareX, height / 2, 100, 100);
                XFillRectangle(display, window, white, x, height / 2, 100, 100);
                squareX = x;
            }
            for (int bit = 0; bit < Bits; ++bit) {
                const QPoint centre = barCentre(bit);
                XFillRectangle(display, window, (t >> (Bits - 1 - bit)) & 1 ? white : black, centre.x() - 12, 0, 24,
                    BarHeight);
            }
            XSync(display, False);
            if (t / options.periodMs > period) {
                period = t / options.periodMs;
                bursts.push_back(nowMs());
                fwrite(burst.data(), sizeof(std::int16_t), burst.size(), sound);
                fflush(sound);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        XFreeGC(display, white);
        XFreeGC(display, black);
    }
};

SyncPattern::SyncPattern(const QString& display, unsigned long window, const QString& sink, const Options& options)
    : d(new Impl)
{
    d->options = options;
    d->display = XOpenDisplay(display.toLocal8Bit().constData());
    d->window = window;
    // The sink's name is the test's own; quoting keeps it one argument all the same.
    const QByteArray command = QStringLiteral("pacat --latency-msec=10 --raw --format=s16le --rate=48000 --channels=1 "
                                              "-d '%1'")
                                   .arg(QString(sink).remove(QLatin1Char('\'')))
                                   .toLocal8Bit();
    d->sound = popen(command.constData(), "w");
}

SyncPattern::~SyncPattern()
{
    stop();
    if (d->sound)
        pclose(d->sound);
    if (d->display)
        XCloseDisplay(d->display);
}

bool SyncPattern::isReady() const
{
    return d->display && d->sound;
}

void SyncPattern::start()
{
    d->epoch = std::chrono::steady_clock::now();
    d->thread = std::thread([this] { d->run(); });
}

void SyncPattern::stop()
{
    d->stopping = true;
    if (d->thread.joinable())
        d->thread.join();
}

std::vector<long long> SyncPattern::bursts() const
{
    return d->bursts;
}

namespace {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(600000);
    return process.readAllStandardOutput();
}

const std::ptrdiff_t SettlingBursts = 2;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

SyncMeasurement MeasureSync(const QString& path, const std::vector<long long>& bursts)
{
    SyncMeasurement result;
    std::vector<double> times;
    for (const QByteArray& line : run("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries",
                                          "frame=best_effort_timestamp_time", "-of", "default=nw=1:nk=1", path})
                                      .split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(line.trimmed().toDouble());
    const QSize strip = SyncPattern::strip();
    const QByteArray pictures = run("ffmpeg",
        {"-v", "error", "-i", path, "-map", "0:v", "-vsync", "passthrough", "-vf",
            QStringLiteral("crop=%1:%2:0:0").arg(strip.width()).arg(strip.height()), "-f", "rawvideo", "-pix_fmt",
            "gray", "-"});
    const int frameBytes = strip.width() * strip.height();
    result.frames = static_cast<int>(times.size());
    if (times.empty() || pictures.size() / frameBytes != static_cast<int>(times.size())) {
        result.error = QStringLiteral("%1 frame times, %2 pictures").arg(times.size()).arg(pictures.size() / frameBytes);
        return result;
    }

    // How far the file's picture time runs ahead of the pattern's clock.
    std::vector<double> pictureLags;
    bool lit = false;
    for (std::size_t f = 0; f < times.size(); ++f) {
        const auto* frame = reinterpret_cast<const std::uint8_t*>(pictures.constData()) + f * frameBytes;
        long long code = 0;
        for (int bit = 0; bit < SyncPattern::Bits; ++bit) {
            const QPoint centre = SyncPattern::barCentre(bit);
            code = (code << 1) | (frame[centre.y() * strip.width() + centre.x()] >= 128 ? 1 : 0);
        }
        if (code > 0)
            pictureLags.push_back(times[f] * 1000 - static_cast<double>(code));
        const bool white = frame[(strip.height() - 5) * strip.width() + strip.width() / 2] >= 128;
        result.flashes += white && !lit;
        lit = white;
    }
    if (pictureLags.size() < times.size() / 2) {
        result.error = QStringLiteral("time code read in %1 of %2 frames").arg(pictureLags.size()).arg(times.size());
        return result;
    }
    const double pictureLag = median(pictureLags);

    const QJsonArray streams = QJsonDocument::fromJson(run("ffprobe",
                                                           {"-v", "error", "-select_streams", "a", "-print_format",
                                                               "json", "-show_streams", path}))
                                   .object()["streams"]
                                   .toArray();
    if (streams.isEmpty()) {
        result.error = QStringLiteral("no sound");
        return result;
    }
    const double soundStart = streams[0].toObject()["start_time"].toString().toDouble();
    const int rate = 48000;
    const QByteArray decoded
        = run("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a", "-f", "f32le", "-ac", "1", "-ar", "48000", "-"});
    std::vector<float> samples(static_cast<std::size_t>(decoded.size()) / sizeof(float));
    std::memcpy(samples.data(), decoded.constData(), samples.size() * sizeof(float));

    // A burst starts with the first sound after a quiet half second, when it grows loud within 10 ms.
    // The player settles over its first bursts, which are left out.
    std::vector<std::pair<double, double>> offsets;
    long long lastSound = -rate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= 0.05f)
            continue;
        const long long at = static_cast<long long>(i);
        const bool onset = at - lastSound > rate / 2;
        lastSound = at;
        if (!onset)
            continue;
        const std::size_t end = std::min(samples.size(), i + static_cast<std::size_t>(rate / 100));
        if (std::none_of(samples.begin() + static_cast<std::ptrdiff_t>(i), samples.begin() + static_cast<std::ptrdiff_t>(end),
                [](float value) { return std::fabs(value) > 0.2f; }))
            continue;
        const double patternMs = (soundStart + static_cast<double>(i) / rate) * 1000 - pictureLag;
        const auto nearest = std::min_element(bursts.begin(), bursts.end(),
            [&](long long a, long long b) { return std::fabs(a - patternMs) < std::fabs(b - patternMs); });
        if (nearest != bursts.end() && nearest - bursts.begin() >= SettlingBursts && std::fabs(*nearest - patternMs) < 100)
            offsets.emplace_back(*nearest / 1000.0, patternMs - static_cast<double>(*nearest));
    }
    result.matched = static_cast<int>(offsets.size());
    if (offsets.size() < 2) {
        result.error = QStringLiteral("%1 bursts matched").arg(offsets.size());
        return result;
    }
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const auto& [x, y] : offsets) {
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double n = static_cast<double>(offsets.size());
    result.offsetMs = sumY / n;
    result.driftMsPerSecond = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
    return result;
}

std::vector<double> VideoPacketTimes(const QString& path)
{
    std::vector<double> stamps;
    for (const QByteArray& line : run("ffprobe",
             {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time", "-of", "csv=p=0", path})
             .split('\n')) {
        if (!line.trimmed().isEmpty())
            stamps.push_back(line.trimmed().toDouble());
    }
    return stamps;
}

std::string GapsOutOfStep(const std::vector<double>& stamps, double rate)
{
    std::string wrong;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        const double gap = stamps[i] - stamps[i - 1];
        if (gap <= 0 || gap > 1.5 / rate)
            wrong += " " + std::to_string(static_cast<int>(gap * 1000)) + " ms at " + std::to_string(stamps[i]) + " s;";
    }
    return wrong;
}

} // namespace Vorlix::Tarnwell::Synthetic
