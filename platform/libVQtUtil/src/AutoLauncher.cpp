#include "libVQtUtil/AutoLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Vorlix::Util {

namespace {

// Desktop Entry quoting: an argument with reserved characters goes in double quotes, where '"', '`',
// '$' and '\' take a backslash; '%' is doubled everywhere, since it starts a field code.
QString QuoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString percentSafe = argument;
    percentSafe.replace(QLatin1Char('%'), QLatin1String("%%"));
    bool needsQuotes = percentSafe.isEmpty();
    for (const QChar c : percentSafe)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return percentSafe;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : percentSafe) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The escapes of a desktop entry's string values; the Exec quoting comes first.
QString EscapeStringValue(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    return escaped;
}

class DesktopAutostart : public IAutoLauncher
{
public:
    bool IsInStartup(const QString& appId) override
    {
        const QString path = EntryPath(appId);
        return !path.isEmpty() && QFile::exists(path);
    }

    bool AddToStartup(const QString& appId, const QString& programPath, const QStringList& arguments) override
    {
        const QString path = EntryPath(appId);
        if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
        QString entry = QStringLiteral("[Desktop Entry]\nType=Application\n");
        entry += QStringLiteral("Name=") + EscapeStringValue(appId) + QLatin1Char('\n');
        entry += QStringLiteral("Exec=") + EscapeStringValue(DesktopEntryExecLine(program, arguments)) + QLatin1Char('\n');
        entry += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(entry.toUtf8());
        return file.commit();
    }

    bool RemoveFromStartup(const QString& appId) override
    {
        const QString path = EntryPath(appId);
        if (path.isEmpty())
            return false;
        return !QFile::exists(path) || QFile::remove(path);
    }

private:
    // The id names a file: one that could leave the autostart folder gives no entry at all.
    static QString EntryPath(const QString& appId)
    {
        if (appId.isEmpty() || appId.contains(QLatin1Char('/')) || appId == QLatin1String(".")
            || appId == QLatin1String(".."))
            return {};
        const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (configHome.isEmpty())
            return {};
        return configHome + QStringLiteral("/autostart/") + appId + QStringLiteral(".desktop");
    }
};

} // namespace

QString DesktopEntryExecLine(const QString& programPath, const QStringList& arguments)
{
    QString line = QuoteExecArgument(programPath);
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + QuoteExecArgument(argument);
    return line;
}

std::shared_ptr<IAutoLauncher> GetDefaultImplAutoLauncher()
{
    return std::make_shared<DesktopAutostart>();
}

} // namespace Vorlix::Util
