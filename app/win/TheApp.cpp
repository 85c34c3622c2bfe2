// The one application object. Nothing refers to it by name, so it is
// linked into each program as an object file, not through a library.
#include "app/win/UpdaterApp.h"

CUpdaterApp theApp;
