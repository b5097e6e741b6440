#include "Error/TranscodingErrorText.h"

#include "Types/String.h"

#include <corebase/ErrorCodecId.h>
#include <corebase/Exception.h>
#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

QString const kLink = QStringLiteral("mailto:help@klipwerk.example");
QString const kMp3Url = QStringLiteral("https://codecs.klipwerk.example/mp3");
char const* const kContact = "Please contact us at <a href=\"%1\">%2</a> to get assistance.";

// Marks every text with the translation context it was looked up in.
class ContextTagger : public QTranslator
{
public:
    QString translate(char const* context, char const* source, char const* = nullptr, int = -1) const override
    {
        return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

struct Case
{
    int context;
    int code;
    char const* codecId;
    // Translation context and source text; an empty source means the empty text.
    char const* trContext;
    char const* source;
};

// What the function should give, with texts tagged by their context when `tagged`.
QString expectedText(Case const& row, bool tagged)
{
    auto tr = [tagged](char const* context, char const* source) {
        QString const text = QString::fromUtf8(source);
        return tagged ? QString::fromLatin1(context) + QLatin1Char('|') + text : text;
    };
    if (!*row.source)
        return QString();
    QString const text = tr(row.trContext, row.source);
    if (!text.contains(QLatin1String("%1")))
        return text;
    if (std::string(row.trContext) == "Export")
        return text.arg(kMp3Url);
    return text.arg(tr("Common", kContact).arg(kLink, QStringLiteral("help@klipwerk.example")));
}

char const* const kUnknown = "An unknown error has occurred";
char const* const kUnknownContact = "An unknown error has occurred. %1";
char const* const kNoSpace = "No more space left on device";
char const* const kNoOutput = "Can not create output file";
char const* const kOutOfMemory = "Out of memory";
char const* const kCopyright = "Sorry, this file is copyright protected and cannot be converted.";
char const* const kCorrupted = "The input file is corrupted or missing from the specified location.";
char const* const kFrameSize = "The frame size is not supported by selected codec encoding implementation.";
char const* const kCodec = "The chosen codec is not supported.";
char const* const kMp3 = "The necessary MP3 codec could not be found. Please follow the <a href='%1'>link</a> to "
                         "download the free MP3 codec.";
char const* const kExportMemory
    = "Conversion error. Out of memory. Try reducing the width and height for the output file.";

Case const kCases[] = {
    // export
    {0, 6, "", "QObject", "Conversion error. Invalid preset settings: unsupported codec for specified format."},
    {0, 8, "", "Common", kUnknown},
    {0, 10, "mp3", "Export", kMp3},
    {0, 11, "mp3", "Export", kMp3},
    {0, 14, "mp3", "Export", kMp3},
    {0, 11, "aac", "Export", kCodec},
    {0, 12, "", "Export",
        "Can't export project because of problem with the Intel graphics chip. Try disabling Intel hardware "
        "acceleration in the Preferences."},
    {0, 15, "", "Export", kFrameSize},
    {0, 22, "", "QObject", kNoSpace},
    {0, 26, "", "QObject", kCopyright},
    {0, 33, "", "Export", kNoOutput},
    {0, 34, "", "QObject", kExportMemory},
    {0, 35, "", "QObject", kExportMemory},
    {0, 36, "", "Export", kCorrupted},
    {0, 43, "", "", ""},
    {0, 0, "", "", ""},
    // voice-over capture
    {1, 10, "", "Common", kUnknown},
    {1, 11, "mp3", "Common", kUnknown},
    {1, 14, "", "Common", kUnknown},
    {1, 22, "", "Capture", kNoSpace},
    {1, 33, "", "Capture", kNoOutput},
    {1, 34, "", "Capture", kOutOfMemory},
    {1, 35, "", "Capture", "An unknown error has occured"},
    {1, 36, "", "Capture", "An unknown error has occured"},
    // analysis of opened files
    {2, 11, "", "Analyze", kCodec},
    {2, 22, "", "Analyze", kNoSpace},
    {2, 26, "", "Analyze", kCopyright},
    {2, 34, "", "Analyze", kOutOfMemory},
    {2, 35, "", "Analyze", kOutOfMemory},
    {2, 36, "", "Analyze", kCorrupted},
    {2, 10, "", "Analyze", kUnknownContact},
    {2, 14, "", "Analyze", kUnknownContact},
    // stabilization
    {3, 10, "", "Common", kUnknown},
    {3, 11, "", "Common", kUnknown},
    {3, 14, "", "Common", kUnknown},
    {3, 15, "", "Stabilization", kFrameSize},
    {3, 22, "", "Stabilization", kNoSpace},
    {3, 26, "", "Stabilization", kCopyright},
    {3, 33, "", "Stabilization", kNoOutput},
    {3, 34, "", "Stabilization", kOutOfMemory},
    {3, 35, "", "Stabilization", kOutOfMemory},
    {3, 36, "", "Stabilization", kCorrupted},
    {3, 43, "", "Stabilization",
        "Path to stabilized files could not be used. Please select a different directory in Preferences."},
    {3, 12, "", "Stabilization", kUnknownContact},
    // freeze frame
    {4, 10, "", "Common", kUnknown},
    {4, 11, "", "Common", kUnknown},
    {4, 14, "", "Common", kUnknown},
    {4, 22, "", "FreezeFrame", kNoSpace},
    {4, 33, "", "FreezeFrame", kNoOutput},
    {4, 34, "", "FreezeFrame", kOutOfMemory},
    {4, 35, "", "FreezeFrame", kOutOfMemory},
    {4, 36, "", "FreezeFrame", kUnknownContact},
    // outside the five contexts
    {7, 22, "", "Common", kUnknown},
    {-1, 22, "", "Common", kUnknown},
};

} // namespace

TEST(TranscodingErrorText, GivesEachContextItsTextPerCodeInItsTranslationContext)
{
    ContextTagger tagger;
    for (bool tagged : {false, true}) {
        if (tagged)
            QCoreApplication::installTranslator(&tagger);
        for (Case const& row : kCases) {
            Error::TranscodingErrorFacts facts;
            facts.code = row.code;
            facts.codecId = row.codecId;
            facts.supportMailLink = kLink;
            facts.mp3CodecUrl = kMp3Url;
            EXPECT_EQ(Error::describeTranscodingError(facts, static_cast<Error::Context>(row.context)),
                expectedText(row, tagged))
                << "context " << row.context << ", code " << row.code << ", codec " << row.codecId
                << (tagged ? ", tagged" : "");
        }
    }
    QCoreApplication::removeTranslator(&tagger);
}

TEST(TranscodingErrorText, ContactTextLinksTheFullAddressAndShowsItWithoutScheme)
{
    EXPECT_EQ(Error::supportContactText(kLink),
        QStringLiteral("Please contact us at <a href=\"mailto:help@klipwerk.example\">help@klipwerk.example</a> "
                       "to get assistance."));
    // Filled in one pass: a placeholder inside the configured link stays as it is.
    EXPECT_EQ(Error::supportContactText(QStringLiteral("mailto:a%2b@x")),
        QStringLiteral("Please contact us at <a href=\"mailto:a%2b@x\">a%2b@x</a> to get assistance."));
}

TEST(TranscodingErrorText, TakesTheLinksFromTheApplicationsConfiguration)
{
    using Vorlix::App::Application;
    auto const customization = Application::GetCustomizationManager();
    auto const links = Application::GetLinksManager();
    Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
        std::map<std::string, std::string> {{"SupportEmailAddress", "mailto:help@klipwerk.example"}}));
    Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(
        std::map<std::string, std::string> {{"GET_LAME_URL", "https://codecs.klipwerk.example/mp3"}}));

    Error::TranscodingErrorFacts const facts = Error::applicationFacts(11, "mp3");
    EXPECT_EQ(facts.supportMailLink, kLink);
    EXPECT_EQ(facts.mp3CodecUrl, kMp3Url);
    EXPECT_EQ(facts.code, 11);
    EXPECT_EQ(facts.codecId, "mp3");

    // A failure of the exception family carries its code and codec id as tags.
    Vorlix::RuntimeException failure;
    failure << Vorlix::ErrorTranscodingCode(11) << Vorlix::ErrorCodecId("mp3");
    EXPECT_EQ(
        QString(Error::describeTranscodingError(failure, Error::ExportContext)), QString::fromUtf8(kMp3).arg(kMp3Url));
    Vorlix::RuntimeException noSpace;
    noSpace << Vorlix::ErrorTranscodingCode(22);
    EXPECT_EQ(QString(Error::describeTranscodingError(noSpace, Error::StabilizationContext)),
        QStringLiteral("No more space left on device"));
    EXPECT_EQ(QString(Error::describeTranscodingError(Vorlix::RuntimeException(), Error::AnalyzeContext)),
        QStringLiteral("An unknown error has occurred. Please contact us at <a "
                       "href=\"mailto:help@klipwerk.example\">help@klipwerk.example</a> to get assistance."));

    Application::SetCustomizationManager(customization);
    Application::SetLinksManager(links);
}
