#pragma once

#include <QString>

#include <string>

namespace Types {
class String;
}

namespace Vorlix {
class Exception;
}

namespace Error {

// The feature whose processing failed; it selects the wording of the user text.
enum Context : int {
    ExportContext = 0,
    CaptureContext = 1,
    AnalyzeContext = 2,
    StabilizationContext = 3,
    FreezeFrameContext = 4,
};

// What the text depends on besides the context: the failure's code and codec id, and the two links
// the application is configured with.
struct TranscodingErrorFacts
{
    int code = 0;
    std::string codecId;
    QString supportMailLink;
    QString mp3CodecUrl;
};

// The one user text for a processing failure, worded for the feature that failed. Never fails; only
// the export context can give an empty text (callers then show their own wording).
QString describeTranscodingError(TranscodingErrorFacts const& facts, Context context);

// The facts of a failure with the two links taken from the application's configuration.
TranscodingErrorFacts applicationFacts(int code, std::string codecId);

// The text for a failure of the exception family: its transcoding code and codec id (Vorlix::ErrorCodecId)
// with the application's links. Processing errors are of this family.
Types::String describeTranscodingError(Vorlix::Exception const& error, Context context);

// "Please contact us at ..." with the link as target and the bare address as text.
QString supportContactText(QString const& supportMailLink);

} // namespace Error
