#include "Workaround.h"

#include <libApplication/Platform.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimeEdit>

#include <glog/logging.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Workaround {

namespace System {

namespace {

int as32(unsigned long long value)
{
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

LimitAccess processLimits()
{
    LimitAccess access;
    access.get = [](FileLimits& limits) {
        rlimit value {};
        if (getrlimit(RLIMIT_NOFILE, &value) != 0)
            return false;
        limits = {static_cast<unsigned long long>(value.rlim_cur), static_cast<unsigned long long>(value.rlim_max)};
        return true;
    };
    access.set = [](const FileLimits& limits) {
        const rlimit value {static_cast<rlim_t>(limits.soft), static_cast<rlim_t>(limits.hard)};
        return setrlimit(RLIMIT_NOFILE, &value) == 0;
    };
    return access;
}

void logLimits(const FileLimits& limits)
{
    LOG(INFO) << "Limits for open files per proc: " << as32(limits.soft) << ":" << as32(limits.hard);
}

} // namespace

unsigned long long softLimitFor(unsigned long long hardLimit)
{
    // An unlimited hard limit reads as -1 in 32 bits.
    return as32(hardLimit) > 0 ? hardLimit : 10240ULL;
}

void apply()
{
    apply(processLimits());
}

void apply(const LimitAccess& access)
{
    FileLimits limits {};
    if (!access.get(limits)) {
        LOG(INFO) << "Setting limits failed: " << std::strerror(errno);
        return;
    }
    logLimits(limits);
    limits.soft = softLimitFor(limits.hard);
    LOG(INFO) << "Setting limits to " << as32(limits.soft);
    if (!access.set(limits)) {
        LOG(INFO) << "Setting limits failed: " << std::strerror(errno);
        return;
    }
    LOG(INFO) << "Success";
    if (access.get(limits))
        logLimits(limits);
}

} // namespace System

namespace DPI {

void apply()
{
    Vorlix::App::HighDpiFix();
}

} // namespace DPI

namespace Ui {

namespace {

QStyledItemDelegate* sharedDelegate()
{
    static QPointer<QStyledItemDelegate> delegate;
    if (!delegate)
        delegate = new QStyledItemDelegate(QCoreApplication::instance());
    return delegate;
}

} // namespace

void apply(QWidget* widget)
{
    if (!widget)
        return;
    QStyledItemDelegate* delegate = sharedDelegate();

    for (QWidget* child : widget->findChildren<QWidget*>())
        Vorlix::Util::RemoveMacFocusBorder(child);

    if (!qobject_cast<QMainWindow*>(widget)) {
        widget->setWindowFlags(widget->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
        // Asked for its window id, a window not shown yet would be made native here, only to be made again as
        // its flags change below; the button goes from the flags it will be made with.
        Vorlix::Util::disableWidgetZoomButton(widget);
    }

    for (QComboBox* combo : widget->findChildren<QComboBox*>()) {
        if (!combo->itemDelegate())
            combo->setItemDelegate(delegate);
    }

    for (QTimeEdit* edit : widget->findChildren<QTimeEdit*>())
        edit->setCurrentSection(QDateTimeEdit::SecondSection);

    widget->setWindowFlags(widget->windowFlags() & ~Qt::WindowContextHelpButtonHint);

    for (QAbstractSpinBox* box : widget->findChildren<QAbstractSpinBox*>())
        box->setContextMenuPolicy(Qt::PreventContextMenu);
}

} // namespace Ui

} // namespace Workaround
