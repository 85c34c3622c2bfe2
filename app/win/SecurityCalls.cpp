/*
 * Gives the administrator test its route to the Windows security functions through a stateless
 * object. Arguments, results and the thread's last-error code pass through unchanged, so a caller
 * handles failure as if it had called Windows directly. The caller owns whatever it obtains here,
 * since the object remembers and releases nothing.
 */
#include "app/win/SecurityCalls.h"

namespace {

// The leading :: in each body matters: a bare name would find the member itself and recurse
// without end.
class CWin32SecurityCalls : public CSecurityCalls {
public:
    BOOL OpenThreadToken(HANDLE thread, DWORD access, BOOL openAsSelf, PHANDLE token) override
    {
        return ::OpenThreadToken(thread, access, openAsSelf, token);
    }
    BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) override
    {
        return ::OpenProcessToken(process, access, token);
    }
    // Ask straight after the failed call, since a later Windows call on the same thread may
    // overwrite the code.
    DWORD GetLastError() override { return ::GetLastError(); }
    BOOL DuplicateToken(HANDLE token, SECURITY_IMPERSONATION_LEVEL level,
                        PHANDLE duplicate) override
    {
        return ::DuplicateToken(token, level, duplicate);
    }
    BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0,
                                  DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5,
                                  DWORD sub6, DWORD sub7, PSID* sid) override
    {
        return ::AllocateAndInitializeSid(authority, count, sub0, sub1, sub2, sub3, sub4, sub5,
                                          sub6, sub7, sid);
    }
    // Unlike the BOOL calls, null means success here, as it does for LocalFree.
    PVOID FreeSid(PSID sid) override { return ::FreeSid(sid); }
    DWORD GetLengthSid(PSID sid) override { return ::GetLengthSid(sid); }
    HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) override { return ::LocalAlloc(flags, bytes); }
    HLOCAL LocalFree(HLOCAL memory) override { return ::LocalFree(memory); }
    BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) override
    {
        return ::InitializeSecurityDescriptor(descriptor, revision);
    }
    // The size covers header and entries: S-1-5-32-544 takes 8 + 2 * 4 = 16 bytes, so an ACL with
    // one allow entry for it needs 8 + 8 + 16 = 32.
    BOOL InitializeAcl(PACL acl, DWORD size, DWORD revision) override
    {
        return ::InitializeAcl(acl, size, revision);
    }
    BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid) override
    {
        return ::AddAccessAllowedAce(acl, revision, mask, sid);
    }
    // The descriptor keeps the pointer, not a copy, so the ACL must outlive it.
    BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl,
                                   BOOL defaulted) override
    {
        return ::SetSecurityDescriptorDacl(descriptor, present, acl, defaulted);
    }
    BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group,
                                    BOOL defaulted) override
    {
        return ::SetSecurityDescriptorGroup(descriptor, group, defaulted);
    }
    BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner,
                                    BOOL defaulted) override
    {
        return ::SetSecurityDescriptorOwner(descriptor, owner, defaulted);
    }
    BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) override
    {
        return ::IsValidSecurityDescriptor(descriptor);
    }
    // The token must be an impersonation token. The return value tells only whether the check ran;
    // the verdict is in status.
    BOOL AccessCheck(PSECURITY_DESCRIPTOR descriptor, HANDLE token, DWORD desired,
                     PGENERIC_MAPPING mapping, PPRIVILEGE_SET privileges, LPDWORD privilegesLength,
                     LPDWORD granted, LPBOOL status) override
    {
        return ::AccessCheck(descriptor, token, desired, mapping, privileges, privilegesLength,
                             granted, status);
    }
    BOOL CloseHandle(HANDLE handle) override { return ::CloseHandle(handle); }
};

}  // namespace

CSecurityCalls& GetWin32SecurityCalls()
{
    static CWin32SecurityCalls calls;
    return calls;
}
