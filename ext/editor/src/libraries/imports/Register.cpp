#include "Register.h"

#include "Registrator.h"

namespace Import {

void Register()
{
    Registrator::instance().registerImports();
}

} // namespace Import
