#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineRuler.h"
#include "Timeline/TimelineWidget.h"

#include <QApplication>
#include <QFile>
#include <QMetaProperty>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Every look value the timeline reads must come from the default style sheet: an unset colour,
// a picture that does not load or a zero size shows as a broken timeline.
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
        case QMetaType::Float:
            EXPECT_GT(value.toFloat(), 0.0f);
            break;
        case QVariant::String:
            EXPECT_FALSE(value.toString().isEmpty());
            break;
        case QVariant::Font:
            EXPECT_GT(value.value<QFont>().pointSizeF(), 0.0);
            break;
        default:
            ADD_FAILURE() << "unexpected type " << value.typeName();
        }
    }
}

TEST(TimelineLook, DefaultStyleSheetSetsEveryViewAndRulerValue)
{
    QFile sheet(QStringLiteral(":/themes/Default/style.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    TimelineWidget widget;
    widget.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    widget.resize(800, 300);
    widget.ensurePolished();
    widget.view()->ensurePolished();
    widget.ruler()->ensurePolished();
    expectAllSet(*widget.view(), TimelineGraphicsView::staticMetaObject);
    expectAllSet(*widget.ruler(), TimelineRuler::staticMetaObject);
    EXPECT_FALSE(widget.view()->invitationPixmap().isNull());
}

} // namespace
