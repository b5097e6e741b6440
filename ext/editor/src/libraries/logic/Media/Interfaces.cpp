#include "Media/Creators.h"
#include "Media/Decoders.h"
#include "Media/FileParser.h"

namespace Media {

FileParser::~FileParser() = default;
VideoDecoder::~VideoDecoder() = default;
AudioDecoder::~AudioDecoder() = default;
ICreatorFileParser::~ICreatorFileParser() = default;
ICreatorVideoDecoder::~ICreatorVideoDecoder() = default;
ICreatorAudioDecoder::~ICreatorAudioDecoder() = default;

} // namespace Media
