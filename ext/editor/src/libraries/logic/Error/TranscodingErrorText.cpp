#include "Error/TranscodingErrorText.h"

#include "Types/String.h"

#include <corebase/ErrorCodecId.h>
#include <corebase/Exception.h>
#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ILinksManager.h>

#include <QCoreApplication>

#include <array>
#include <initializer_list>

namespace Error {

namespace {

// How a text's "%1" is filled.
enum class Fill { None, Contact, CodecSupport };

struct Text
{
    char const* context;
    char const* source;
    Fill fill;
};

struct Row
{
    std::initializer_list<int> codes;
    Text text;
};

struct Table
{
    std::initializer_list<Row> rows;
    Text otherwise;
};

constexpr Text kUnknownCommon {"Common", QT_TRANSLATE_NOOP("Common", "An unknown error has occurred"), Fill::None};
constexpr Text kEmpty {nullptr, nullptr, Fill::None};

// Index = context.
Table const& table(int context)
{
    static std::array<Table, 5> const tables {{
        {// export
            {
                {{6},
                    {"QObject",
                        QT_TRANSLATE_NOOP("QObject",
                            "Conversion error. Invalid preset settings: unsupported codec for specified format."),
                        Fill::None}},
                {{8}, kUnknownCommon},
                {{10, 11, 14}, {"Export", nullptr, Fill::CodecSupport}},
                {{12},
                    {"Export",
                        QT_TRANSLATE_NOOP("Export",
                            "Can't export project because of problem with the Intel graphics chip. Try disabling Intel "
                            "hardware acceleration in the Preferences."),
                        Fill::None}},
                {{15},
                    {"Export",
                        QT_TRANSLATE_NOOP(
                            "Export", "The frame size is not supported by selected codec encoding implementation."),
                        Fill::None}},
                {{22}, {"QObject", QT_TRANSLATE_NOOP("QObject", "No more space left on device"), Fill::None}},
                {{26},
                    {"QObject",
                        QT_TRANSLATE_NOOP(
                            "QObject", "Sorry, this file is copyright protected and cannot be converted."),
                        Fill::None}},
                {{33}, {"Export", QT_TRANSLATE_NOOP("Export", "Can not create output file"), Fill::None}},
                {{34, 35},
                    {"QObject",
                        QT_TRANSLATE_NOOP("QObject",
                            "Conversion error. Out of memory. Try reducing the width and height for the output file."),
                        Fill::None}},
                {{36},
                    {"Export",
                        QT_TRANSLATE_NOOP(
                            "Export", "The input file is corrupted or missing from the specified location."),
                        Fill::None}},
            },
            kEmpty},
        {// voice-over capture
            {
                {{10, 11, 14}, kUnknownCommon},
                {{22}, {"Capture", QT_TRANSLATE_NOOP("Capture", "No more space left on device"), Fill::None}},
                {{33}, {"Capture", QT_TRANSLATE_NOOP("Capture", "Can not create output file"), Fill::None}},
                {{34}, {"Capture", QT_TRANSLATE_NOOP("Capture", "Out of memory"), Fill::None}},
            },
            {"Capture", QT_TRANSLATE_NOOP("Capture", "An unknown error has occured"), Fill::None}},
        {// analysis of opened files
            {
                {{11}, {"Analyze", QT_TRANSLATE_NOOP("Analyze", "The chosen codec is not supported."), Fill::None}},
                {{22}, {"Analyze", QT_TRANSLATE_NOOP("Analyze", "No more space left on device"), Fill::None}},
                {{26},
                    {"Analyze",
                        QT_TRANSLATE_NOOP(
                            "Analyze", "Sorry, this file is copyright protected and cannot be converted."),
                        Fill::None}},
                {{34, 35}, {"Analyze", QT_TRANSLATE_NOOP("Analyze", "Out of memory"), Fill::None}},
                {{36},
                    {"Analyze",
                        QT_TRANSLATE_NOOP(
                            "Analyze", "The input file is corrupted or missing from the specified location."),
                        Fill::None}},
            },
            {"Analyze", QT_TRANSLATE_NOOP("Analyze", "An unknown error has occurred. %1"), Fill::Contact}},
        {// stabilization
            {
                {{10, 11, 14}, kUnknownCommon},
                {{15},
                    {"Stabilization",
                        QT_TRANSLATE_NOOP("Stabilization",
                            "The frame size is not supported by selected codec encoding implementation."),
                        Fill::None}},
                {{22},
                    {"Stabilization", QT_TRANSLATE_NOOP("Stabilization", "No more space left on device"), Fill::None}},
                {{26},
                    {"Stabilization",
                        QT_TRANSLATE_NOOP(
                            "Stabilization", "Sorry, this file is copyright protected and cannot be converted."),
                        Fill::None}},
                {{33}, {"Stabilization", QT_TRANSLATE_NOOP("Stabilization", "Can not create output file"), Fill::None}},
                {{34, 35}, {"Stabilization", QT_TRANSLATE_NOOP("Stabilization", "Out of memory"), Fill::None}},
                {{36},
                    {"Stabilization",
                        QT_TRANSLATE_NOOP(
                            "Stabilization", "The input file is corrupted or missing from the specified location."),
                        Fill::None}},
                {{43},
                    {"Stabilization",
                        QT_TRANSLATE_NOOP("Stabilization",
                            "Path to stabilized files could not be used. Please select a different directory in "
                            "Preferences."),
                        Fill::None}},
            },
            {"Stabilization", QT_TRANSLATE_NOOP("Stabilization", "An unknown error has occurred. %1"), Fill::Contact}},
        {// freeze frame
            {
                {{10, 11, 14}, kUnknownCommon},
                {{22}, {"FreezeFrame", QT_TRANSLATE_NOOP("FreezeFrame", "No more space left on device"), Fill::None}},
                {{33}, {"FreezeFrame", QT_TRANSLATE_NOOP("FreezeFrame", "Can not create output file"), Fill::None}},
                {{34, 35}, {"FreezeFrame", QT_TRANSLATE_NOOP("FreezeFrame", "Out of memory"), Fill::None}},
            },
            {"FreezeFrame", QT_TRANSLATE_NOOP("FreezeFrame", "An unknown error has occurred. %1"), Fill::Contact}},
    }};
    return tables[static_cast<std::size_t>(context)];
}

Text const& lookUp(Table const& table, int code)
{
    for (Row const& row : table.rows) {
        for (int rowCode : row.codes) {
            if (rowCode == code)
                return row.text;
        }
    }
    return table.otherwise;
}

// Compared as text so that this module needs no codec registry.
constexpr char const* kMp3CodecId = "mp3";

QString codecSupportText(TranscodingErrorFacts const& facts)
{
    if (facts.codecId == kMp3CodecId) {
        return QCoreApplication::translate("Export",
            "The necessary MP3 codec could not be found. Please follow the "
            "<a href='%1'>link</a> to download the free MP3 codec.")
            .arg(facts.mp3CodecUrl);
    }
    return QCoreApplication::translate("Export", "The chosen codec is not supported.");
}

// Name of link key 32 of the application's link table: where the free MP3 codec is downloaded.
constexpr char const* kMp3CodecLinkKey = "GET_LAME_URL";

} // namespace

TranscodingErrorFacts applicationFacts(int code, std::string codecId)
{
    TranscodingErrorFacts facts;
    facts.code = code;
    facts.codecId = std::move(codecId);
    // The customization's support address, a "mailto:" link, read where the editor's customization
    // helpers read it.
    if (auto const customization = Vorlix::App::Application::GetCustomizationManager())
        facts.supportMailLink = QString::fromStdString(customization->GetSupportEmailAddress());
    if (auto const links = Vorlix::App::Application::GetLinksManager())
        facts.mp3CodecUrl = QString::fromStdString(links->GetLink(kMp3CodecLinkKey));
    return facts;
}

QString supportContactText(QString const& supportMailLink)
{
    QString address = supportMailLink;
    address.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    // One pass, so a "%2" inside the link is not substituted again.
    return QCoreApplication::translate("Common", "Please contact us at <a href=\"%1\">%2</a> to get assistance.")
        .arg(supportMailLink, address);
}

QString describeTranscodingError(TranscodingErrorFacts const& facts, Context context)
{
    QString const contact = supportContactText(facts.supportMailLink);
    if (context < ExportContext || context > FreezeFrameContext)
        return QCoreApplication::translate("Common", "An unknown error has occurred");

    Text const& text = lookUp(table(context), facts.code);
    switch (text.fill) {
    case Fill::CodecSupport:
        return codecSupportText(facts);
    case Fill::Contact:
        return QCoreApplication::translate(text.context, text.source).arg(contact);
    case Fill::None:
        break;
    }
    if (!text.source)
        return QString();
    return QCoreApplication::translate(text.context, text.source);
}

Types::String describeTranscodingError(Vorlix::Exception const& error, Context context)
{
    std::string const* codecId = boost::get_error_info<Vorlix::ErrorCodecId>(error);
    return Types::String(describeTranscodingError(
        applicationFacts(error.transcodingCode(), codecId ? *codecId : std::string()), context));
}

} // namespace Error
