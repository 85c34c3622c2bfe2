#include "framework/win/Resources.h"

#include <vector>

namespace {
HINSTANCE g_resourceHandle = nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resourceHandle != nullptr ? g_resourceHandle : GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE module)
{
    g_resourceHandle = module;
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type)
{
    const HINSTANCE current = AfxGetResourceHandle();
    if (::FindResourceA(current, name, type) != nullptr)
        return current;
    return GetModuleHandleA(nullptr);
}

CString AfxLoadString(UINT id)
{
    // A translation decides its strings block by block: a block it has is
    // its own, empty strings and all.
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA((id >> 4) + 1), RT_STRING);
    // LoadStringA truncates silently; a result that fills the buffer may be cut.
    for (int size = 256; size <= 65536; size *= 2) {
        std::vector<char> buffer(static_cast<size_t>(size));
        const int length = LoadStringA(module, id, buffer.data(), size);
        if (length < size - 1)
            return CString(buffer.data(), length);
    }
    return CString();
}
