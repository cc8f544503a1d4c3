// The loader's entry into KorvoTLX8.dll. The library keeps no state, so
// loading, unloading and threads coming and going need nothing from it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
