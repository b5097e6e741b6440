#include "libVQtMediaUi/FileInfoDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Vorlix::Gui {

namespace {

QString bitrateText(long long bitrate)
{
    if (bitrate <= 0)
        return FileInfoDialog::tr("unknown");
    return FileInfoDialog::tr("%1 kbit/s").arg(bitrate / 1000);
}

QString durationText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss.zzz")) : FileInfoDialog::tr("unknown");
}

// Values come from the file itself: never let them be read as markup.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

FileInfoDialog::FileInfoDialog(const QString& fileName, QWidget* parent)
    : QDialog(parent)
    , m_fileName(fileName)
    , m_formatLabel(new QLabel(this))
    , m_videoBox(new QGroupBox(tr("Video"), this))
    , m_videoForm(new QFormLayout(m_videoBox))
    , m_audioBox(new QGroupBox(tr("Audio"), this))
    , m_audioForm(new QFormLayout(m_audioBox))
{
    setWindowTitle(fileName);
    auto* layout = new QVBoxLayout(this);
    auto* general = new QFormLayout;
    auto* nameLabel = new QLabel(this);
    nameLabel->setText(fileName);
    nameLabel->setTextFormat(Qt::PlainText);
    general->addRow(tr("File:"), nameLabel);
    m_formatLabel->setTextFormat(Qt::PlainText);
    general->addRow(tr("Format:"), m_formatLabel);
    layout->addLayout(general);
    layout->addWidget(m_videoBox);
    layout->addWidget(m_audioBox);
    m_videoBox->hide();
    m_audioBox->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void FileInfoDialog::setFormat(const QString& format)
{
    m_format = format;
    m_formatLabel->setText(format);
}

void FileInfoDialog::setVideoInfo(const VideoInfo& info)
{
    m_video = info;
    m_videoForm->addRow(tr("Codec:"), plainLabel(info.codec, m_videoBox));
    m_videoForm->addRow(tr("Frame size:"),
        plainLabel(QStringLiteral("%1x%2").arg(info.geometry.width()).arg(info.geometry.height()), m_videoBox));
    m_videoForm->addRow(tr("Aspect ratio:"),
        plainLabel(QStringLiteral("%1:%2").arg(info.aspect.width()).arg(info.aspect.height()), m_videoBox));
    m_videoForm->addRow(tr("Duration:"), plainLabel(durationText(info.duration), m_videoBox));
    m_videoForm->addRow(tr("Frame rate:"), plainLabel(QString::number(info.frameRate, 'f', 3), m_videoBox));
    m_videoForm->addRow(tr("Bit rate:"), plainLabel(bitrateText(info.bitrate), m_videoBox));
    m_videoBox->show();
}

void FileInfoDialog::setAudioInfo(const AudioInfo& info)
{
    m_audio = info;
    m_audioForm->addRow(tr("Codec:"), plainLabel(info.codec, m_audioBox));
    m_audioForm->addRow(tr("Channels:"), plainLabel(QString::number(info.channels), m_audioBox));
    m_audioForm->addRow(tr("Duration:"), plainLabel(durationText(info.duration), m_audioBox));
    m_audioForm->addRow(tr("Sample rate:"), plainLabel(tr("%1 Hz").arg(info.sampleRate), m_audioBox));
    m_audioForm->addRow(tr("Bit rate:"), plainLabel(bitrateText(info.bitrate), m_audioBox));
    m_audioBox->show();
}

} // namespace Vorlix::Gui
