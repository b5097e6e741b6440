#include "gui/ProgressDialog.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

TEST(ProgressDialogTest, EveryWayOfCancellingEmitsCanceledOnceAndHidesTheDialog)
{
    struct Case
    {
        char const* how;
        std::function<void(ProgressDialog&)> cancel;
    } const cases[] = {
        {"Cancel", [](ProgressDialog& dialog) { QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton); }},
        {"Escape", [](ProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"closing the window", [](ProgressDialog& dialog) { dialog.close(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.how);
        ProgressDialog dialog(nullptr);
        dialog.setMinimum(0);
        dialog.setMaximum(100);
        dialog.setValue(40);
        dialog.setLabelText(QStringLiteral("Uploading video: 40 percents"));
        QSignalSpy canceled(&dialog, &ProgressDialog::canceled);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        c.cancel(dialog);
        QCoreApplication::processEvents();
        EXPECT_EQ(canceled.count(), 1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}
