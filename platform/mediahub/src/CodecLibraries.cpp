#include "CodecLibraries.h"

#include <corebase/LateLibrary.h>

namespace Vorlix::Proc::Av {

#define KW_RESOLVE(name) Core::ResolveOrExit(handle, #name, library.name);

const CodecLibrary& codecs()
{
    static const CodecLibrary library = [] {
        void* handle = Core::OpenLibraryOrExit("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR));
        CodecLibrary library {};
        KW_CODEC_FUNCTIONS(KW_RESOLVE)
        return library;
    }();
    return library;
}

const FormatLibrary& formats()
{
    static const FormatLibrary library = [] {
        void* handle = Core::OpenLibraryOrExit("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
        FormatLibrary library {};
        KW_FORMAT_FUNCTIONS(KW_RESOLVE)
        return library;
    }();
    return library;
}

#undef KW_RESOLVE

} // namespace Vorlix::Proc::Av
