#include <grabbase/IDeviceRegistry.h>

// Stand-in until the monitor lands: registers nothing.
extern "C" __attribute__((visibility("default"))) void Registrator(Vorlix::CaptuRE::IDeviceRegistry*)
{ }
