// The film-maker wizard in the editor's default theme: the real wizard under the application style sheet,
// grabbed and probed pixel by pixel. With KW_WIZARD_LOOK_SHOTS set to a folder the grabs are kept there.
#include "gui/FilmMaker/FilmMaker.h"

#include "gui/FilmMaker/AudioPage.h"
#include "gui/FilmMaker/ImportPage.h"

#include "FilmMaker/ClipCollectionView.h"
#include "FilmMaker/NavigationButton.h"

#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <libApplication/Application.h>
#include <libApplication/LookAndFeelManager.h>
#include <libVQtUtil/StyledPalette.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMetaProperty>
#include <QMovie>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// A working timeline of two main-track clips (a video still opening and a picture that failed) and two
// music clips, owned as the model's timeline owner does.
class FourClips : public Timeline::View
{
public:
    FourClips()
        : PubSub::Agent("WizardLookTest::FourClips")
    {
        Timeline::Details::ObjectViewBase::doAdd(&timeline, true);
        long long start = 0;
        for (Entry* entry : {&video, &picture}) {
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::MainVideo;
            timing.timestamp = start;
            timing.duration = timing.sourceDuration = 5000;
            timelineChange(&timeline)->clips[&entry->clip] = timing;
            start += 5000;
        }
        start = 0;
        for (Entry* entry : {&songA, &songB}) {
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::Music;
            timing.timestamp = start;
            timing.duration = timing.sourceDuration = 64000;
            timelineChange(&timeline)->clips[&entry->clip] = timing;
            start += 64000;
        }
    }
    ~FourClips() override { Timeline::Details::ObjectViewBase::forget(&timeline); }

    struct Entry
    {
        explicit Entry(QString const& file, bool broken = false)
            : path(file)
            , name(QFileInfo(file).fileName())
        {
            media.path = &path;
            media.isOpened = !broken;
            clip.file = &media;
            clip.name = &name;
            clip.broken = broken;
            clip.sourceDuration = 83000;
        }
        Types::String path;
        Types::String name;
        Media::File media;
        Timeline::Clip clip;
    };

    Entry video {QStringLiteral("/footage/harbour at dawn.mp4")};
    Entry picture {QStringLiteral("/footage/lighthouse.jpg"), true};
    Entry songA {QStringLiteral("/music/Summer Walk.mp3")};
    Entry songB {QStringLiteral("/music/Night Drive.ogg")};
    Timeline::Object timeline;
};

class WizardLookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousLookAndFeel = Vorlix::App::Application::GetLookAndFeel();
        Vorlix::App::Application::SetLookAndFeel(lookAndFeel);
        QFile sheet(QStringLiteral(":/themes/Default/style.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        previousPalette = QApplication::palette();
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        // As the editor starts: the sheet's colours become the application palette.
        palette = std::make_unique<Vorlix::Util::StyledPalette>();
    }

    void TearDown() override
    {
        palette.reset();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(previousPalette);
        Vorlix::App::Application::SetLookAndFeel(previousLookAndFeel);
    }

    static QImage grab(QWidget* widget, char const* name)
    {
        QCoreApplication::processEvents();
        QImage const image = widget->grab().toImage();
        QString const folder = qEnvironmentVariable("KW_WIZARD_LOOK_SHOTS");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        return image;
    }

    std::shared_ptr<Vorlix::App::ILookAndFeelManager> previousLookAndFeel;
    QPalette previousPalette;
    std::unique_ptr<Vorlix::Util::StyledPalette> palette;
    std::shared_ptr<Vorlix::App::LookAndFeelManager> lookAndFeel
        = std::make_shared<Vorlix::App::LookAndFeelManager>("en", "Default");
};

// Within a few steps of each channel: pictures are scaled smoothly and drawn over the button's ground.
::testing::AssertionResult near(QColor const& actual, QColor const& expected, int tolerance = 24)
{
    if (qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not near "
                                         << expected.name().toStdString();
}

// Counts pixels near a colour in a rectangle of an image.
int count(QImage const& image, QRect const& area, QColor const& colour, int tolerance = 24)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && near(image.pixelColor(x, y), colour, tolerance))
                ++found;
    return found;
}

QColor const accent(0xe8, 0x6e, 0x59);

// Every look value of a view class is given by the sheet: a misspelt property or a picture that does not load
// leaves a built-in value behind.
void expectAllSet(QObject const& object, QMetaObject const& own)
{
    for (int i = own.propertyOffset(); i < own.propertyCount(); ++i) {
        QMetaProperty const property = own.property(i);
        QVariant const value = property.read(&object);
        SCOPED_TRACE(property.name());
        switch (value.userType()) {
        case QVariant::Color:
            EXPECT_TRUE(value.value<QColor>().isValid());
            break;
        case QVariant::Pixmap:
            EXPECT_FALSE(value.value<QPixmap>().isNull());
            break;
        case QVariant::Int:
            EXPECT_GT(value.toInt(), 0);
            break;
        case QVariant::String:
            EXPECT_FALSE(value.toString().isEmpty());
            if (!value.toString().contains(QLatin1Char('%'))) {
                EXPECT_FALSE(QImage(value.toString()).isNull()) << value.toString().toStdString();
            }
            break;
        default:
            ADD_FAILURE() << "unexpected type " << value.typeName();
        }
    }
}

TEST_F(WizardLookTest, TheDefaultThemeDrawsTheStepsTilesMusicRowsAndExportChoices)
{
    FourClips clips;
    FilmMaker::FilmMaker wizard(nullptr);
    auto* workspace = wizard.findChild<QStackedWidget*>("workspace");
    auto* importPage = qobject_cast<FilmMaker::ImportPage*>(workspace->widget(0));
    auto* audioPage = qobject_cast<FilmMaker::AudioPage*>(workspace->widget(1));
    ASSERT_NE(importPage, nullptr);
    ASSERT_NE(audioPage, nullptr);
    wizard.resize(1280, 688);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));

    // Nothing imported yet: both steps invite the user with the theme's pictures.
    auto* view = wizard.findChild<FilmMaker::ClipCollectionView*>("clipCollection");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->invitationPixmap().isNull());
    grab(&wizard, "import-empty");
    workspace->setCurrentIndex(1);
    auto* invitation = audioPage->findChild<QLabel*>("invitation");
    ASSERT_NE(invitation, nullptr);
    EXPECT_FALSE(invitation->pixmap(Qt::ReturnByValue).isNull());
    grab(&wizard, "audio-empty");
    workspace->setCurrentIndex(0);

    importPage->setTimeline(&clips.timeline);
    audioPage->setTimeline(&clips.timeline);
    QTest::qWait(50);

    // The step bar: the checked import step shows its accent picture and underline, a disabled step its
    // dimmed picture and no underline.
    auto* importStep = wizard.findChild<FilmMaker::NavigationButton*>("importButton");
    auto* audioStep = wizard.findChild<FilmMaker::NavigationButton*>("audioButton");
    ASSERT_TRUE(importStep->isChecked());
    ASSERT_FALSE(audioStep->isEnabled());
    EXPECT_EQ(importStep->property("iconWidth").toInt(), 24);
    QImage const shot = grab(&wizard, "import");
    auto iconArea = [&](QWidget* step) {
        QPoint const origin = step->mapTo(&wizard, QPoint(0, 0));
        return QRect(origin.x() + (step->width() - 24) / 2, origin.y() + 14, 24, 24);
    };
    EXPECT_GT(count(shot, iconArea(importStep), accent), 20);
    EXPECT_EQ(count(shot, iconArea(audioStep), accent), 0);
    EXPECT_GT(count(shot, iconArea(audioStep), QColor(0x54, 0x56, 0x5b), 10), 20);
    QPoint const importBottom = importStep->mapTo(&wizard, QPoint(importStep->width() / 2, importStep->height() - 2));
    QPoint const audioBottom = audioStep->mapTo(&wizard, QPoint(audioStep->width() / 2, audioStep->height() - 2));
    EXPECT_TRUE(near(shot.pixelColor(importBottom), accent, 8));
    EXPECT_FALSE(near(shot.pixelColor(audioBottom), accent, 40));

    for (char const* step : {"importButton", "audioButton", "previewButton", "saveShareButton"}) {
        SCOPED_TRACE(step);
        expectAllSet(*wizard.findChild<FilmMaker::NavigationButton*>(step), FilmMaker::NavigationButton::staticMetaObject);
    }

    // The clip grid: two tiles of the themed size with the themed border, footer and status badges.
    expectAllSet(*view, FilmMaker::ClipCollectionView::staticMetaObject);
    QList<QGraphicsItem*> tiles;
    for (QGraphicsItem* item : view->scene()->items())
        if (item->boundingRect().size() == QSizeF(160, 114))
            tiles << item;
    ASSERT_EQ(tiles.size(), 2);
    std::sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->scenePos().x() < b->scenePos().x(); });
    tiles.back()->setSelected(true);
    QImage const selected = grab(&wizard, "import-selected");
    QPoint const second = view->viewport()->mapTo(&wizard, view->mapFromScene(tiles.back()->scenePos()));
    EXPECT_TRUE(near(selected.pixelColor(second + QPoint(40, 0)), accent, 4));
    tiles.back()->setSelected(false);
    for (QGraphicsItem* tile : tiles) {
        QPoint const topLeft = view->viewport()->mapTo(&wizard, view->mapFromScene(tile->scenePos()));
        SCOPED_TRACE(topLeft.x());
        EXPECT_TRUE(near(shot.pixelColor(topLeft + QPoint(40, 0)), QColor(0x3a, 0x3d, 0x42), 4));
        EXPECT_TRUE(near(shot.pixelColor(topLeft + QPoint(80, 100)), QColor(0x26, 0x28, 0x2b), 4));
        EXPECT_TRUE(near(shot.pixelColor(topLeft + QPoint(130, 45)), QColor(0x2a, 0x2c, 0x30), 4));
        // One badge each, blue while loading, red when broken.
        QRect const badge(topLeft + QPoint(2, 2), QSize(12, 12));
        EXPECT_GT(count(shot, badge, QColor(0x3d, 0x6f, 0xa8), 12) + count(shot, badge, QColor(0xc4, 0x45, 0x3a), 12),
            60);
    }
    EXPECT_FALSE(near(shot.pixelColor(view->viewport()->mapTo(&wizard, QPoint(2, 2))), QColor(255, 255, 0), 60));

    // A hovered tile shows its remove button in the top right corner.
    QPoint const firstInView = view->mapFromScene(tiles.front()->scenePos());
    QTest::mouseMove(view->viewport(), firstInView + QPoint(80, 45));
    QTest::qWait(50);
    QImage const hovered = grab(&wizard, "import-hover");
    QPoint const first = view->viewport()->mapTo(&wizard, firstInView);
    EXPECT_GT(count(hovered, QRect(first + QPoint(160 - 1 - 22, 1), QSize(22, 22)), QColor(0xc8, 0xca, 0xcd), 16), 10);
    EXPECT_TRUE(near(hovered.pixelColor(first + QPoint(40, 0)), QColor(0x7a, 0x7c, 0x80), 4));
    QTest::mouseMove(&wizard, QPoint(640, 600));

    // The music step: two rows with play and delete pictures, the theme list's loader or groups beside them.
    workspace->setCurrentIndex(1);
    QImage const music = grab(&wizard, "audio");
    auto* list = audioPage->findChild<QListView*>("audioListView");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 2);
    QList<QToolButton*> plays;
    for (auto* button : list->findChildren<QToolButton*>("playButton"))
        if (button->isVisible())
            plays << button;
    ASSERT_EQ(plays.size(), 2);
    for (QToolButton* play : plays) {
        QRect const area(play->mapTo(&wizard, QPoint(0, 0)), play->size());
        EXPECT_GT(count(music, area, QColor(0xe6, 0xe6, 0xe6), 16), 15);
    }

    // While theme music is fetched the list shows the theme's loader animation.
    auto* loader = audioPage->findChild<QLabel*>("loader");
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->movie(), nullptr);
    EXPECT_TRUE(loader->movie()->isValid());
    EXPECT_GT(loader->movie()->frameCount(), 1);
    auto* themed = audioPage->findChild<QStackedWidget*>("themedStackedWidget");
    themed->setCurrentWidget(audioPage->findChild<QWidget*>("loaderPage"));
    QImage const loading = grab(&wizard, "audio-loader");
    EXPECT_GT(count(loading, QRect(loader->mapTo(&wizard, QPoint(0, 0)), loader->size()), accent, 12), 10);
    themed->setCurrentWidget(audioPage->findChild<QWidget*>("themeListPage"));

    // The export step: three round buttons, the first in the accent colour with its picture inside.
    workspace->setCurrentIndex(3);
    QImage const exportShot = grab(&wizard, "export");
    auto* save = wizard.findChild<QToolButton*>("saveButton");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->size(), QSize(112, 112));
    QPoint const saveOrigin = save->mapTo(&wizard, QPoint(0, 0));
    EXPECT_TRUE(near(exportShot.pixelColor(saveOrigin + QPoint(56, 10)), accent, 8));
    EXPECT_FALSE(near(exportShot.pixelColor(saveOrigin + QPoint(4, 4)), accent, 40)); // outside the circle
    EXPECT_GT(count(exportShot, QRect(saveOrigin + QPoint(28, 28), QSize(56, 56)), Qt::white, 10), 40);

    // The pages let go of the test's timeline while the wizard is whole.
    importPage->setTimeline(nullptr);
    audioPage->setTimeline(nullptr);
}

} // namespace
