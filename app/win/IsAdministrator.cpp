// The administrator test: an access check of the caller's token against a
// descriptor that grants access to the local Administrators group alone.
#include "app/win/SecurityCalls.h"

namespace {

// The access rights of the private descriptor; only read is asked for.
constexpr DWORD kAccessRead = 1;
constexpr DWORD kAccessWrite = 2;
constexpr DWORD kTokenAccess = TOKEN_DUPLICATE | TOKEN_QUERY;
static_assert(kTokenAccess == 10, "token access");
static_assert(SECURITY_DESCRIPTOR_MIN_LENGTH == 20, "descriptor size");
static_assert(sizeof(PRIVILEGE_SET) == 20, "one privilege");
// The ACL: its header and one access-allowed entry, whose last 4 bytes are
// the start of the SID that GetLengthSid counts.
constexpr DWORD kAclOverhead = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD);
static_assert(kAclOverhead == 16, "ACL overhead");

// Everything the test obtains, released on every path.
struct CObtained {
    explicit CObtained(CSecurityCalls& calls) : m_calls(calls) {}
    ~CObtained()
    {
        if (m_acl != nullptr)
            m_calls.LocalFree(m_acl);
        if (m_descriptor != nullptr)
            m_calls.LocalFree(m_descriptor);
        if (m_sid != nullptr)
            m_calls.FreeSid(m_sid);
        if (m_impersonation != nullptr)
            m_calls.CloseHandle(m_impersonation);
        if (m_token != nullptr)
            m_calls.CloseHandle(m_token);
    }

    CSecurityCalls& m_calls;
    HANDLE m_token = nullptr;
    HANDLE m_impersonation = nullptr;
    PSID m_sid = nullptr;
    HLOCAL m_descriptor = nullptr;
    HLOCAL m_acl = nullptr;
};

}  // namespace

BOOL IsMemberOfAdministrators(CSecurityCalls& calls)
{
    CObtained got(calls);
    if (!calls.OpenThreadToken(GetCurrentThread(), kTokenAccess, TRUE, &got.m_token)) {
        got.m_token = nullptr;
        // A thread that does not impersonate has no token of its own.
        if (calls.GetLastError() != ERROR_NO_TOKEN ||
            !calls.OpenProcessToken(GetCurrentProcess(), kTokenAccess, &got.m_token)) {
            got.m_token = nullptr;
            return FALSE;
        }
    }
    if (!calls.DuplicateToken(got.m_token, SecurityImpersonation, &got.m_impersonation)) {
        got.m_impersonation = nullptr;
        return FALSE;
    }

    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    if (!calls.AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                        DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &got.m_sid)) {
        got.m_sid = nullptr;
        return FALSE;
    }

    got.m_descriptor = calls.LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH);
    if (got.m_descriptor == nullptr ||
        !calls.InitializeSecurityDescriptor(got.m_descriptor, SECURITY_DESCRIPTOR_REVISION))
        return FALSE;

    const DWORD aclSize = calls.GetLengthSid(got.m_sid) + kAclOverhead;
    got.m_acl = calls.LocalAlloc(LPTR, aclSize);
    auto* acl = static_cast<PACL>(got.m_acl);
    if (acl == nullptr || !calls.InitializeAcl(acl, aclSize, ACL_REVISION2) ||
        !calls.AddAccessAllowedAce(acl, ACL_REVISION2, kAccessRead | kAccessWrite, got.m_sid) ||
        !calls.SetSecurityDescriptorDacl(got.m_descriptor, TRUE, acl, FALSE))
        return FALSE;
    // Only a valid descriptor matters; these two results are not looked at.
    calls.SetSecurityDescriptorGroup(got.m_descriptor, got.m_sid, FALSE);
    calls.SetSecurityDescriptorOwner(got.m_descriptor, got.m_sid, FALSE);
    if (!calls.IsValidSecurityDescriptor(got.m_descriptor))
        return FALSE;

    GENERIC_MAPPING mapping = {kAccessRead, kAccessWrite, 0, kAccessRead | kAccessWrite};
    PRIVILEGE_SET privileges = {};
    DWORD privilegesLength = sizeof privileges;
    DWORD granted = 0;
    BOOL status = FALSE;
    if (!calls.AccessCheck(got.m_descriptor, got.m_impersonation, kAccessRead, &mapping,
                           &privileges, &privilegesLength, &granted, &status))
        return FALSE;
    return status ? TRUE : FALSE;
}
