// The Win32 calls of the administrator test, and nothing else. The test
// makes them exactly as it would make the Win32 calls; the default
// implementation forwards each to the function of the same name. A test
// replaces it with one that fails any call it chooses and counts what was
// obtained and released, since Wine cannot make a user who is not an
// administrator nor make these calls fail.
#pragma once

#include <windows.h>

class CSecurityCalls {
public:
    virtual ~CSecurityCalls() {}

    virtual BOOL OpenThreadToken(HANDLE thread, DWORD access, BOOL openAsSelf, PHANDLE token) = 0;
    virtual BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) = 0;
    virtual DWORD GetLastError() = 0;
    virtual BOOL DuplicateToken(HANDLE token, SECURITY_IMPERSONATION_LEVEL level,
                                PHANDLE duplicate) = 0;
    virtual BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count,
                                          DWORD sub0, DWORD sub1, DWORD sub2, DWORD sub3,
                                          DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7,
                                          PSID* sid) = 0;
    virtual PVOID FreeSid(PSID sid) = 0;
    virtual DWORD GetLengthSid(PSID sid) = 0;
    virtual HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) = 0;
    virtual HLOCAL LocalFree(HLOCAL memory) = 0;
    virtual BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) = 0;
    virtual BOOL InitializeAcl(PACL acl, DWORD size, DWORD revision) = 0;
    virtual BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid) = 0;
    virtual BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present,
                                           PACL acl, BOOL defaulted) = 0;
    virtual BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group,
                                            BOOL defaulted) = 0;
    virtual BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner,
                                            BOOL defaulted) = 0;
    virtual BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) = 0;
    virtual BOOL AccessCheck(PSECURITY_DESCRIPTOR descriptor, HANDLE token, DWORD desired,
                             PGENERIC_MAPPING mapping, PPRIVILEGE_SET privileges,
                             LPDWORD privilegesLength, LPDWORD granted, LPBOOL status) = 0;
    virtual BOOL CloseHandle(HANDLE handle) = 0;
};

// The Win32 functions themselves; one instance for the process.
CSecurityCalls& GetWin32SecurityCalls();

// Whether the user of the calling thread is a member of the local
// Administrators group: the thread's token (the process's when the thread
// does not impersonate) is checked for read access against a security
// descriptor whose only entry allows read and write to S-1-5-32-544.
// FALSE when any step fails. Every handle, SID and buffer obtained is
// released on every path.
BOOL IsMemberOfAdministrators(CSecurityCalls& calls);
