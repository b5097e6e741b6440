#include "util/Statistics/StatisticsWidgetsParser.h"

#include "VLabel.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace {

void sendUsage(std::string const& name)
{
    StatisticsWidgetsParser::Sender().sendWidgetInteracted(name);
}

} // namespace

StatisticsWidgetsParser::Sender::Sender()
    : PubSub::Agent("StatisticsWidgetsParser::Sender")
{ }

void StatisticsWidgetsParser::Sender::sendWidgetInteracted(std::string const& name)
{
    publish(Statistics::WidgetInteractionNotification(name));
}

void StatisticsWidgetsParser::parseWidgets(QWidget* root)
{
    if (!root)
        return;
    parseWidget(root);
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            parseWidgets(widget);
    }
}

void StatisticsWidgetsParser::parseWidget(QWidget* widget)
{
    QVariant const event = widget->property("statisticsEvent");
    if (!event.isValid() || event.isNull())
        return;
    std::string const name = event.toString().toUtf8().toStdString();

    if (auto* label = qobject_cast<VLabel*>(widget)) {
        QObject::connect(
            label, &VLabel::clicked, label,
            [label, name] {
                if (label->isClickable())
                    sendUsage(name);
            },
            Qt::DirectConnection);
        return;
    }
    // A widget of any other class (a subclass of a button included) is no counted control.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
        return;
    QByteArray const className = button->metaObject()->className();
    if (className == "QCheckBox") {
        QVariant const state = button->property("statisticsCheckboxState");
        QObject::connect(
            button, &QAbstractButton::clicked, button,
            [state, name](bool checked) {
                if (!state.isValid() || state.isNull() || checked == state.toBool())
                    sendUsage(name);
            },
            Qt::DirectConnection);
    } else if (className == "QPushButton" || className == "QRadioButton" || className == "QToolButton") {
        QObject::connect(
            button, &QAbstractButton::clicked, button,
            [button, name](bool checked) {
                if (checked || !button->isCheckable())
                    sendUsage(name);
            },
            Qt::DirectConnection);
    }
}
