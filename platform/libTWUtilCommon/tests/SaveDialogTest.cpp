#include "libTWUtilCommon/SaveDialog.h"

#include <QTemporaryDir>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using Vorlix::Tarnwell::GetFileNameForSave;

namespace {

const QString kFilter = QStringLiteral("PNG (*.png);;BMP (*.bmp *.rle *.dib);;JPG (*.jpg *.jpeg *.jpe)");

// Runs `onOpen` with the open dialog once the dialog's loop runs.
void WhenOpen(std::function<void(QFileDialog*)> onOpen)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, onOpen]() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->deleteLater();
        onOpen(dialog);
    });
    timer->start();
}

TEST(SaveDialog, CloserRejectsTheOpenDialogAndIsClearedAfterwards)
{
    QTemporaryDir dir;
    std::function<bool()> closer;
    bool closed = false;
    WhenOpen([&](QFileDialog*) { closed = closer && closer(); });
    const QString proposed = dir.path() + QStringLiteral("/Screenshot.png");
    QString path = proposed;

    EXPECT_FALSE(GetFileNameForSave(nullptr, QStringLiteral("Save As"), kFilter, QDir(dir.path()),
        dir.path() + QStringLiteral("/Screenshot"), QStringLiteral(".png"), closer, path));

    EXPECT_TRUE(closed);
    EXPECT_EQ(path, proposed);
    // Nothing open any more: the closer has nothing to close and must not touch a deleted dialog.
    EXPECT_FALSE(closer);
}

TEST(SaveDialog, AcceptedNameGetsTheExtensionWhenItHasNone)
{
    struct Case
    {
        const char* typed; // empty: keep the proposed file
        const char* extension;
        const char* expected;
    } const cases[] = {
        {"", ".png", "Screenshot 2.png"},
        {"shot", ".png", "shot.png"},
        {"shot", "jpg", "shot.jpg"},
        {"shot.bmp", ".png", "shot.bmp"},
        {"my shot.v2", ".png", "my shot.v2"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        QTemporaryDir dir;
        const QString typed = QString::fromUtf8(c.typed);
        std::function<bool()> closer;
        QString title;
        WhenOpen([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            if (!typed.isEmpty())
                edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QString path = dir.path() + QStringLiteral("/Screenshot 2.png");

        ASSERT_TRUE(GetFileNameForSave(nullptr, QStringLiteral("Save As"), kFilter, QDir(dir.path()),
            dir.path() + QStringLiteral("/Screenshot"), QString::fromLatin1(c.extension), closer, path));

        EXPECT_EQ(path, dir.path() + QLatin1Char('/') + QString::fromUtf8(c.expected));
        EXPECT_EQ(title, QStringLiteral("Save As"));
        EXPECT_FALSE(closer);
    }
}

} // namespace
