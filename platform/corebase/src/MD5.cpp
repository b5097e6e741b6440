#include "corebase/MD5.h"

#include <algorithm>

#include <QCryptographicHash>

namespace Vorlix::Core {

DataInput::~DataInput() = default;

MD5Digest MD5Generate(const DataInput& input, const std::string& suffix)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(input.Data(), static_cast<int>(input.Size()));
    hash.addData(suffix.data(), static_cast<int>(suffix.size()));
    const QByteArray bytes = hash.result();
    MD5Digest digest {};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), digest.size(), digest.begin());
    return digest;
}

} // namespace Vorlix::Core
