#include <libVQtMediaUi/FileInfoDialog.h>

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(MediaUiFileInfoDialogTest, ShowsOnlyTheTracksGivenAndNeverAsMarkup)
{
    Vorlix::Gui::FileInfoDialog dialog("<b>clip</b>.mp4");
    dialog.setFormat("mov,mp4");
    Vorlix::Gui::FileInfoDialog::AudioInfo audio;
    audio.codec = "<i>aac</i>";
    audio.channels = 2;
    audio.sampleRate = 48000;
    dialog.setAudioInfo(audio);

    EXPECT_EQ(dialog.format(), "mov,mp4");
    EXPECT_FALSE(dialog.videoInfo().has_value());
    ASSERT_TRUE(dialog.audioInfo().has_value());
    EXPECT_EQ(dialog.audioInfo()->channels, 2);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains('<')) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
}

} // namespace
