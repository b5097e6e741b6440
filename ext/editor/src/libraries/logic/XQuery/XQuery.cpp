#include "XQuery/XQuery.h"

#include <corebase/LateLibrary.h>

#include <string>

#include <dlfcn.h>

namespace XQuery {

namespace {

using Evaluate = bool (*)(QByteArray const&, QString const&, QStringList&);

// The module lies beside this library.
Evaluate open()
{
    Dl_info self {};
    std::string folder;
    if (dladdr(reinterpret_cast<void*>(&evaluate), &self) && self.dli_fname) {
        folder = self.dli_fname;
        folder.erase(folder.find_last_of('/') + 1);
    }
    void* module = Vorlix::Core::OpenLibraryOrExit((folder + KW_XQUERY_MODULE).c_str());
    return reinterpret_cast<Evaluate>(Vorlix::Core::LibraryFunctionOrExit(module, "KwEvaluateXQuery"));
}

} // namespace

bool evaluate(QByteArray const& document, QString const& query, QStringList& results)
{
    static Evaluate const engine = open();
    return engine(document, query, results);
}

} // namespace XQuery
