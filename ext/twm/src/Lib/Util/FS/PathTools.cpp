#include "Util/FS/PathTools.h"

#include <libApplication/AlertBox.h>
#include <libVQtUtil/PathOperations.h>

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace Vorlix::Tarnwell {

namespace {

// Decimal digits without leading zeros ("" for zero).
std::string Normalized(const std::string& digits)
{
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("Not a decimal number: " + digits);
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

bool Less(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string PlusOne(std::string digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return digits;
        }
        *digit = '0';
    }
    return "1" + digits;
}

} // namespace

std::string GetNextAvaliableIndex(const ioPath& folder, const std::regex& pattern)
{
    std::string largest;
    const QDir dir(QString::fromStdString(folder.string()));
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::string name = entry.toStdString();
        std::smatch match;
        if (!std::regex_match(name, match, pattern) || match.size() < 2 || match[1].length() == 0)
            continue;
        const std::string number = Normalized(match[1].str());
        if (Less(largest, number))
            largest = number;
    }
    return PlusOne(largest.empty() ? std::string("0") : largest);
}

bool CheckPathAndAnnoyUserIfInvalid(const QString& path, QWidget* parent)
{
    QString reason;
    if (Util::IsThisPathValid(path, &reason))
        return true;
    const QString message = QCoreApplication::translate("DirectoryUtilsValidPath", "%1: %2").arg(reason, path);
    App::AlertBox box(0, QString(), message, QMessageBox::Ok, parent, App::AlertBox::DefaultFlags);
    // A folder name is not markup.
    box.setTextFormat(Qt::PlainText);
    box.Exec();
    return false;
}

} // namespace Vorlix::Tarnwell
