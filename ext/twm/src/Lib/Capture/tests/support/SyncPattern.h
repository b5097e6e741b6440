#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QPoint>
#include <QSize>
#include <QString>

// A picture and sound pattern for measuring how well a recording keeps picture and sound together,
// and the measurement of a recorded file.
namespace Vorlix::Tarnwell::Synthetic {

// Paints its own time in milliseconds as bars on the top of a window (white for a 1 bit, most
// significant first) every few milliseconds, optionally with a square moving across the window. At
// the start of each period from the first on it flashes the window below the bars white and hands a
// tone burst of 1 kHz to the sound server at a fixed low latency (10 ms); it keeps the moments at which
// it handed each burst over.
class SyncPattern
{
public:
    struct Options
    {
        QSize screen {640, 480};
        int periodMs = 1000;
        int burstMs = 100;
        int flashMs = 150;
        bool movingSquare = false;
    };
    static constexpr int Bits = 20;
    static constexpr int BarHeight = 40;
    static constexpr int FlashTop = 60;
    // The strip of the time code and the top of the flash, which the measurement decodes.
    static QSize strip() { return QSize(600, 80); }
    static QPoint barCentre(int bit) { return QPoint(20 + 28 * bit + 12, BarHeight / 2); }

    SyncPattern(const QString& display, unsigned long window, const QString& sink, const Options& options);
    ~SyncPattern();
    SyncPattern(const SyncPattern&) = delete;
    SyncPattern& operator=(const SyncPattern&) = delete;

    bool isReady() const;
    void start();
    void stop();
    // Pattern milliseconds at which each burst was handed over.
    std::vector<long long> bursts() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

struct SyncMeasurement
{
    int frames = 0;
    int flashes = 0;
    // Bursts heard and matched to a handed-over one.
    int matched = 0;
    // Mean offset of the sound against the picture in ms (positive: the sound comes later).
    double offsetMs = 0;
    // The offset's slope in ms per second of recording.
    double driftMsPerSecond = 0;
    QString error;
};

// Reads the time code of every frame of a recording of the pattern and the onsets of its bursts, and
// compares both time lines. The first two bursts, while the player settles, and bursts heard more than
// 100 ms from where the picture puts them are left out.
SyncMeasurement MeasureSync(const QString& path, const std::vector<long long>& bursts);

// The time stamps of the video packets of a file, in seconds, in the file's order.
std::vector<double> VideoPacketTimes(const QString& path);

// What is out of step in stamps of a stream of `rate` frames a second: every gap that is not positive or is more
// than one and a half frame intervals, as "N ms at T s"; empty when none is.
std::string GapsOutOfStep(const std::vector<double>& stamps, double rate);

} // namespace Vorlix::Tarnwell::Synthetic
