// A library named like a device plug-in that exports no Registrator.
extern "C" __attribute__((visibility("default"))) int NotARegistrator()
{
    return 0;
}
