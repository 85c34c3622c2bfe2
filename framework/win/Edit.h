// An edit field of a dialog; everything the program does with one is in CWnd.
#pragma once

#include "framework/win/Window.h"

class CEdit : public CWnd {};
