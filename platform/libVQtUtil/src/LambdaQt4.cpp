#include "libVQtUtil/LambdaQt4.h"

#include <utility>

namespace Vorlix::Util {

LambdaQt4::LambdaQt4(QObject* parent, std::function<void()> call)
    : QObject(parent)
    , m_call(std::move(call))
{ }

LambdaQt4::~LambdaQt4() = default;

void LambdaQt4::execute()
{
    if (m_call)
        m_call();
}

} // namespace Vorlix::Util
