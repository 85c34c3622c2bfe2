/*
 * Maps a module for its resources, retrying with one flag only when the pair is rejected as
 * invalid.
 */
#include "app/win/ModuleAsData.h"

HMODULE LoadModuleAsData(LPCSTR path, LoadLibraryExCall load)
{
    HMODULE module = load(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
        module = load(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}
