// A test language module beside the tests (see zvp_test_language_module),
// loaded as data as the program loads one, made the current resource
// module for the lifetime of the object.
#pragma once

#include <windows.h>

#include "framework/win/Resources.h"
#include "robot/win/Paths.h"

class CTestLanguageModule {
public:
    explicit CTestLanguageModule(const wchar_t* name)
        : m_module(LoadLibraryExW((robot::ExecutableDir() + name).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
        AfxSetResourceHandle(m_module);
    }
    ~CTestLanguageModule()
    {
        AfxSetResourceHandle(nullptr);
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    CTestLanguageModule(const CTestLanguageModule&) = delete;
    CTestLanguageModule& operator=(const CTestLanguageModule&) = delete;

    HMODULE m_module;
};
