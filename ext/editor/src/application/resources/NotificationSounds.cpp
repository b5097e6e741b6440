// Writes the two notification sounds of the export result into the folder given as the only argument:
// "finish.wav", a rising two-note chime, and "error.wav", a falling low two-note tone. Short 16-bit mono PCM.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int rate = 22050;

struct Note
{
    double frequency;
    double seconds;
};

std::vector<qint16> tones(std::initializer_list<Note> notes)
{
    std::vector<qint16> samples;
    for (Note const& note : notes) {
        int const count = int(note.seconds * rate);
        for (int i = 0; i < count; ++i) {
            double const t = double(i) / rate;
            // A quick attack and an exponential decay keep the notes free of clicks.
            double const envelope = std::min(1.0, t / 0.005) * std::exp(-t * 9.0);
            double const value = std::sin(2.0 * M_PI * note.frequency * t) * envelope * 0.5;
            samples.push_back(qint16(std::lround(value * 32767.0)));
        }
    }
    return samples;
}

bool write(QString const& path, std::vector<qint16> const& samples)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    quint32 const dataBytes = quint32(samples.size() * sizeof(qint16));
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 const sample : samples)
        out << sample;
    return out.status() == QDataStream::Ok && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QString const folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bool const written = write(folder + QStringLiteral("/finish.wav"), tones({{784.0, 0.14}, {1046.5, 0.26}}))
        && write(folder + QStringLiteral("/error.wav"), tones({{392.0, 0.16}, {261.6, 0.30}}));
    if (!written) {
        std::fprintf(stderr, "cannot write the sounds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
