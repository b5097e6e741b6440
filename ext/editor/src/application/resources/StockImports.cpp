// Writes the stock import content: usage "klipwerk-stock-imports <stock folder> <ffmpeg>". The ffmpeg
// tool makes the media (short music, sounds, a video clip and background stills) into
// "<stock folder>/importMedia/"; one preset bundle per medium goes to "<stock folder>/imports/<name>/".
// The items name their media by absolute path and have no address: they are there, nothing is fetched.
#include "EditorCollection/CollectionID.h"
#include "Import/Object.h"
#include "PersistentCollection/PersistentItem.h"
#include "Bundle/PresetBundle.h"
#include "Types/Image.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QSize const kPreviewSize(160, 90);

struct Medium
{
    std::string tag;
    std::string title; // the tile's text
    Import::Object::Kind kind;
    std::string category;
    QString file; // below the media folder
    QStringList source; // ffmpeg arguments between the input and the output
};

std::vector<Medium> media()
{
    using Kind = Import::Object::Kind;
    QStringList const mp3 {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"};
    QStringList const wav {"-c:a", "pcm_s16le"};
    QStringList const still {"-frames:v", "1"};
    auto audio = [](QString const& expression, QStringList const& codec, QString const& filter = {}) {
        QStringList arguments {"-f", "lavfi", "-i", expression};
        if (!filter.isEmpty())
            arguments << "-af" << filter;
        return arguments + codec;
    };
    auto picture = [](QString const& source, QStringList const& codec) {
        return QStringList {"-f", "lavfi", "-i", source} + codec;
    };
    return {
        // Four notes climbing and falling back, each plucked.
        {"Music_Morning", "Morning", Kind::Music, "sample_music", "Morning.mp3",
            audio("aevalsrc=0.25*sin(2*PI*t*262*(1+0.25*eq(mod(floor(t*4)\\,4)\\,1)+0.5*eq(mod(floor(t*4)\\,4)\\,2)"
                  "+eq(mod(floor(t*4)\\,4)\\,3)))*(1-0.6*mod(t*4\\,1)):s=44100:d=12",
                mp3)},
        // A bass beat with an offbeat overtone.
        {"Music_Pulse", "Pulse", Kind::Music, "sample_music", "Pulse.mp3",
            audio("aevalsrc=0.3*sin(2*PI*110*t)*exp(-6*mod(t\\,0.5))+0.1*sin(2*PI*330*t)*exp(-3*mod(t+0.25\\,0.5))"
                  ":s=44100:d=10",
                mp3)},
        {"Sound_Chime", "Chime", Kind::Sound, "sample_audio", "Chime.wav",
            audio("aevalsrc=0.5*sin(2*PI*880*t)*exp(-3*t)+0.25*sin(2*PI*1320*t)*exp(-4*t):s=44100:d=1.5", wav)},
        {"Sound_Whoosh", "Whoosh", Kind::Sound, "sample_audio", "Whoosh.wav",
            audio("anoisesrc=d=1.2:c=pink:a=0.5:r=44100", wav,
                "afade=t=in:d=0.5,afade=t=out:st=0.6:d=0.6,bandpass=f=1200:w=1500")},
        {"Video_Fractal", "Fractal", Kind::Video, "sample_video", "Fractal.mp4",
            picture("mandelbrot=s=640x360:r=25",
                {"-t", "5", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "veryfast", "-crf", "28"})},
        {"Background_b1", "Night blue", Kind::Background, "backgrounds", "Night blue.png",
            picture("gradients=s=1280x720:c0=0x1d3557:c1=0x457b9d:c2=0xa8dadc:n=3:seed=7", still)},
        {"Background_b2", "Sunset", Kind::Background, "backgrounds", "Sunset.png",
            picture("gradients=s=1280x720:c0=0xe76f51:c1=0xf4a261:n=2:seed=3:type=radial", still)},
        {"Background_b6", "Lagoon", Kind::Background, "backgrounds", "Lagoon.png",
            picture("gradients=s=1280x720:c0=0x2a9d8f:c1=0xe9c46a:c2=0x264653:n=3:seed=11", still)},
    };
}

bool run(QString const& ffmpeg, QStringList const& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(ffmpeg, QStringList {"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Audio tiles: a bar waveform on a dark ground, warm for music, cool for sounds.
QImage audioPreview(bool music)
{
    QImage image(kPreviewSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(38, 42, 52));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor const colour = music ? QColor(244, 162, 97) : QColor(120, 200, 230);
    int const bars = 24;
    double const width = double(kPreviewSize.width() - 20) / bars;
    for (int i = 0; i < bars; ++i) {
        double const height = 10 + 50 * std::fabs(std::sin(i * (music ? 0.55 : 1.3)) * std::cos(i * 0.17));
        painter.fillRect(QRectF(10 + i * width + 1, (kPreviewSize.height() - height) / 2, width - 2, height), colour);
    }
    return image;
}

// Picture tiles: the medium's first frame, scaled to cover the tile.
QImage picturePreview(QString const& ffmpeg, QString const& file, QTemporaryDir const& scratch)
{
    QString const frame = scratch.filePath(QStringLiteral("frame.png"));
    QImage image;
    if (run(ffmpeg, {"-i", file, "-frames:v", "1", frame}))
        image.load(frame);
    if (image.isNull())
        return {};
    return image.scaled(kPreviewSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        .copy(QRect(QPoint(0, 0), kPreviewSize));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: klipwerk-stock-imports <stock folder> <ffmpeg>\n");
        return 2;
    }
    QDir const stock(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    QString const ffmpeg = QString::fromLocal8Bit(argv[2]);
    QString const mediaFolder = stock.filePath(QStringLiteral("importMedia"));
    QTemporaryDir const scratch;
    if (!QDir().mkpath(mediaFolder) || !scratch.isValid()) {
        std::fprintf(stderr, "klipwerk-stock-imports: cannot make %s\n", qPrintable(mediaFolder));
        return 1;
    }

    for (Medium const& medium : media()) {
        QString const file = QDir(mediaFolder).filePath(medium.file);
        if (!run(ffmpeg, medium.source + QStringList {file})) {
            std::fprintf(stderr, "klipwerk-stock-imports: ffmpeg could not make %s\n", qPrintable(file));
            return 1;
        }
        bool const audio = medium.kind == Import::Object::Music || medium.kind == Import::Object::Sound;
        QImage const preview
            = audio ? audioPreview(medium.kind == Import::Object::Music) : picturePreview(ffmpeg, file, scratch);
        if (preview.isNull()) {
            std::fprintf(stderr, "klipwerk-stock-imports: no preview of %s\n", qPrintable(file));
            return 1;
        }

        Import::Object item;
        item.tag = medium.tag;
        item.description = medium.tag + "_Desc";
        item.location = file.toUtf8().toStdString();
        item.kind = medium.kind;
        item.category = medium.category;
        Types::Image const picture(QPixmap::fromImage(preview));
        EditorCollection::PersistentItem<Import::Object> persistent;
        persistent.item = &item;
        persistent.preview = &picture;
        persistent.categories = {medium.category};
        persistent.collectionId = EditorCollection::CollectionID::IMPORTS;
        persistent.customStrings = {{medium.tag, medium.title}, {item.description, medium.title}};
        // The film maker's theme categories are named by the music's texts.
        if (medium.kind == Import::Object::Music) {
            persistent.customStrings.insert({{"CATEGORY_TRAVEL", "Travel"}, {"CATEGORY_FAMILY", "Family"},
                {"CATEGORY_ACTION", "Action"}, {"CATEGORY_ROMANCE", "Romance"}});
        }
        QString const folder = stock.filePath(QStringLiteral("imports/") + QString::fromStdString(medium.tag));
        if (!Bundle::store(folder, &persistent)) {
            std::fprintf(stderr, "klipwerk-stock-imports: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
