#pragma once

class QByteArray;

namespace Serialize {

class IContentExtractor;
class IContentReceiver;
class IFormatter;
class IParser;
class ObjectStorage;

// The XML formatter writing an archive into bytes. Creating it starts the document; the
// archive is complete once it is deleted (delete the writer using it first).
IFormatter* MakeFormatter(QByteArray& bytes, IContentReceiver& receiver);

// The XML parser over an archive. Strings, images and blobs it creates go to storage, which
// must outlive the records read. The bytes must stay unchanged while the parser lives.
IParser* MakeParser(QByteArray const& bytes, IContentExtractor& extractor, ObjectStorage& storage);
// The same; `plain` tells whether the text was well-formed XML without a document type declaration.
IParser* MakeParser(QByteArray const& bytes, IContentExtractor& extractor, ObjectStorage& storage, bool* plain);

} // namespace Serialize
