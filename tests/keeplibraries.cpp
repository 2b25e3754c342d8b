// Preloaded into the tests of the AddressSanitizer build: no library is
// unloaded. Mesa's drivers and Qt's plugins are unloaded at exit, before the
// leak check runs; what their globals still pointed at then reads as leaked,
// from code that is no longer there to name in a suppression.
extern "C" int dlclose(void *)
{
    return 0;
}
