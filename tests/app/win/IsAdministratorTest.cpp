// The administrator test step by step: the calls and their arguments, a
// failure at each step, and every handle, SID and buffer released on every
// path. The calls reach the real functions unless a test makes one fail.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/win/OsVersion.h"
#include "app/win/SecurityCalls.h"

namespace {

// Runs the administrator test against a recorder that stands between it and the Windows security
// functions. Each override notes the call and its arguments, fails if the test named it, and
// otherwise passes the call on to the real function. Handles, SIDs and buffers enter a set when
// obtained and leave it when released, so a test can ask at the end whether anything leaked or was
// released wrongly. The cases then compare the recorded order with one expected list, and use the
// same list to choose the step that fails.
class CFakeSecurityCalls : public CSecurityCalls {
public:
    // Must match a name passed to Fails exactly; the two allocations have separate names, such as
    // "LocalAlloc acl".
    std::string failing;                   // the call that fails, by name
    DWORD threadTokenError = ERROR_NO_TOKEN;  // GetLastError after a failed OpenThreadToken
    bool accessDenied = false;             // AccessCheck succeeds with status FALSE
    // In order of calling, failed calls included. GetLastError leaves no entry, so the expected
    // lists do not name it.
    std::vector<std::string> calls;

    // What is held: obtained and not yet released.
    std::set<HANDLE> handles;
    std::set<PSID> sids;
    std::set<HLOCAL> buffers;
    // Once false it stays false, because every release combines its own result with the old value.
    bool released = true;  // nothing was released twice or unobtained

    // Arguments worth checking.
    HANDLE threadArgument = nullptr;
    DWORD threadAccess = 0, processAccess = 0;
    BOOL openAsSelf = FALSE;
    // Starts at a level the test does not expect, so a call that never came is noticed.
    SECURITY_IMPERSONATION_LEVEL level = SecurityAnonymous;
    std::vector<SIZE_T> allocations;
    DWORD sidLength = 0;
    DWORD descriptorRevision = 0, aclRevision = 0, aceRevision = 0, aceMask = 0;
    // daclDefaulted starts true for the same reason: the test expects false, which only a real
    // call can set.
    bool aceForTheSid = false, daclPresent = false, daclDefaulted = true;
    bool groupAndOwnerTheSid = false;
    DWORD desired = 0, privilegesLength = 0;
    GENERIC_MAPPING mapping = {};
    bool checkedTheImpersonationToken = false;
    bool sidIsAdministrators = false;

    // Records the call before deciding, so a call made to fail still appears in the list.
    // Overrides that write !Fails(...) && ::Function(...) rely on the short circuit: the real
    // function is not reached after a chosen failure.
    bool Fails(const char* name)
    {
        calls.push_back(name);
        return failing == name;
    }

    BOOL OpenThreadToken(HANDLE thread, DWORD access, BOOL asSelf, PHANDLE token) override
    {
        threadArgument = thread;
        threadAccess = access;
        openAsSelf = asSelf;
        if (Fails("OpenThreadToken")) {
            // The override of GetLastError hands this out, so the caller sees the chosen error and
            // not the thread's real one.
            m_lastError = threadTokenError;
            return FALSE;
        }
        const BOOL ok = ::OpenThreadToken(thread, access, asSelf, token);
        // Read straight after the call, before the insertion below can run other code that changes
        // the thread's last error.
        m_lastError = ::GetLastError();
        if (ok)
            handles.insert(*token);
        return ok;
    }
    BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) override
    {
        processAccess = access;
        // Fails stands first so that the call is recorded even when the process handle is the
        // wrong one.
        if (Fails("OpenProcessToken") || process != GetCurrentProcess())
            return FALSE;
        const BOOL ok = ::OpenProcessToken(process, access, token);
        if (ok)
            handles.insert(*token);
        return ok;
    }
    DWORD GetLastError() override { return m_lastError; }
    BOOL DuplicateToken(HANDLE token, SECURITY_IMPERSONATION_LEVEL lvl, PHANDLE dup) override
    {
        level = lvl;
        // Only a token that was obtained here and is still open may be duplicated; a closed one
        // makes this step fail.
        if (Fails("DuplicateToken") || handles.count(token) == 0)
            return FALSE;
        const BOOL ok = ::DuplicateToken(token, lvl, dup);
        if (ok) {
            handles.insert(*dup);
            // Kept so that AccessCheck can tell whether it was given this duplicate, since Windows
            // requires an impersonation token there and refuses a primary one.
            m_impersonation = *dup;
        }
        return ok;
    }
    BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD s0,
                                  DWORD s1, DWORD s2, DWORD s3, DWORD s4, DWORD s5, DWORD s6,
                                  DWORD s7, PSID* sid) override
    {
        const BYTE nt[6] = {0, 0, 0, 0, 0, 5};
        // The identifier authority is six bytes, with 5 (NT) in the last. With the two
        // sub-authorities 32 and 544 this makes S-1-5-32-544, the Administrators group.
        sidIsAdministrators = std::memcmp(authority->Value, nt, 6) == 0 && count == 2 &&
                              s0 == 32 && s1 == 544;
        if (Fails("AllocateAndInitializeSid"))
            return FALSE;
        const BOOL ok = ::AllocateAndInitializeSid(authority, count, s0, s1, s2, s3, s4, s5, s6,
                                                   s7, sid);
        if (ok)
            sids.insert(*sid);
        return ok;
    }
    PVOID FreeSid(PSID sid) override
    {
        calls.push_back("FreeSid");
        // erase returns 1 only for a SID that is held, so a second release gives 0 and clears the
        // flag. After that the short circuit leaves the set as it is.
        released = released && sids.erase(sid) == 1;
        return ::FreeSid(sid);
    }
    DWORD GetLengthSid(PSID sid) override
    {
        calls.push_back("GetLengthSid");
        sidLength = ::GetLengthSid(sid);
        return sidLength;
    }
    HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) override
    {
        allocations.push_back(bytes);
        // The size was pushed just above, so a count of 1 means the first allocation, the
        // descriptor; a later one counts as the ACL. Memory asked for without LPTR, which is fixed
        // and zeroed, is refused.
        if (Fails(allocations.size() == 1 ? "LocalAlloc descriptor" : "LocalAlloc acl") ||
            flags != LPTR)
            return nullptr;
        HLOCAL memory = ::LocalAlloc(flags, bytes);
        buffers.insert(memory);
        return memory;
    }
    HLOCAL LocalFree(HLOCAL memory) override
    {
        calls.push_back("LocalFree");
        released = released && buffers.erase(memory) == 1;
        return ::LocalFree(memory);
    }
    BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR d, DWORD revision) override
    {
        descriptorRevision = revision;
        return !Fails("InitializeSecurityDescriptor") &&
               ::InitializeSecurityDescriptor(d, revision);
    }
    BOOL InitializeAcl(PACL acl, DWORD size, DWORD revision) override
    {
        aclRevision = revision;
        return !Fails("InitializeAcl") && ::InitializeAcl(acl, size, revision);
    }
    BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid) override
    {
        aceRevision = revision;
        aceMask = mask;
        // Looks for the pointer itself among the held SIDs, so a freed SID or a copy does not
        // count.
        aceForTheSid = sids.count(sid) == 1;
        return !Fails("AddAccessAllowedAce") && ::AddAccessAllowedAce(acl, revision, mask, sid);
    }
    BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR d, BOOL present, PACL acl,
                                   BOOL defaulted) override
    {
        daclPresent = present != FALSE;
        daclDefaulted = defaulted != FALSE;
        return !Fails("SetSecurityDescriptorDacl") &&
               ::SetSecurityDescriptorDacl(d, present, acl, defaulted);
    }
    BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR d, PSID group, BOOL defaulted) override
    {
        // The group call assigns the flag and the owner call only narrows it. It ends true only if
        // the group is set first and both calls pass the held SID with defaulted FALSE.
        groupAndOwnerTheSid = sids.count(group) == 1 && !defaulted;
        return !Fails("SetSecurityDescriptorGroup") &&
               ::SetSecurityDescriptorGroup(d, group, defaulted);
    }
    BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR d, PSID owner, BOOL defaulted) override
    {
        groupAndOwnerTheSid = groupAndOwnerTheSid && sids.count(owner) == 1 && !defaulted;
        return !Fails("SetSecurityDescriptorOwner") &&
               ::SetSecurityDescriptorOwner(d, owner, defaulted);
    }
    BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR d) override
    {
        return !Fails("IsValidSecurityDescriptor") && ::IsValidSecurityDescriptor(d);
    }
    BOOL AccessCheck(PSECURITY_DESCRIPTOR d, HANDLE token, DWORD want, PGENERIC_MAPPING map,
                     PPRIVILEGE_SET privileges, LPDWORD length, LPDWORD granted,
                     LPBOOL status) override
    {
        desired = want;
        mapping = *map;
        // Copied before the real call, because length is also an output and may be changed by it.
        privilegesLength = *length;
        checkedTheImpersonationToken = token == m_impersonation;
        if (Fails("AccessCheck"))
            return FALSE;
        const BOOL ok = ::AccessCheck(d, token, want, map, privileges, length, granted, status);
        // The call still returns TRUE and only the status says no, so a caller that looks at the
        // return value alone would take the user for an administrator.
        if (ok && accessDenied)
            *status = FALSE;
        return ok;
    }
    BOOL CloseHandle(HANDLE handle) override
    {
        calls.push_back("CloseHandle");
        released = released && handles.erase(handle) == 1;
        return ::CloseHandle(handle);
    }

    // The empty sets show that nothing leaked, and the flag shows that no release was repeated or
    // made for something never obtained.
    bool HoldsNothing() const
    {
        return released && handles.empty() && sids.empty() && buffers.empty();
    }

private:
    DWORD m_lastError = 0;
    HANDLE m_impersonation = nullptr;
};

// The first fifteen entries, 0 to 14, are the working steps and the releases follow from index 15.
// The failure test uses these positions, so its loop bound must change when a step is added or
// removed.
const std::vector<std::string> kCallsOfAnAdministrator = {
    "OpenThreadToken",
    "OpenProcessToken",
    "DuplicateToken",
    "AllocateAndInitializeSid",
    "LocalAlloc descriptor",
    "InitializeSecurityDescriptor",
    "GetLengthSid",
    "LocalAlloc acl",
    "InitializeAcl",
    "AddAccessAllowedAce",
    "SetSecurityDescriptorDacl",
    "SetSecurityDescriptorGroup",
    "SetSecurityDescriptorOwner",
    "IsValidSecurityDescriptor",
    "AccessCheck",
    "LocalFree",
    "LocalFree",
    "FreeSid",
    "CloseHandle",
    "CloseHandle",
};

TEST(IsAdministrator, EveryCallWithItsArgumentsUnderWine)
{
    // Wine's user is an administrator, and this thread does not impersonate.
    CFakeSecurityCalls calls;
    EXPECT_TRUE(IsMemberOfAdministrators(calls));
    EXPECT_EQ(calls.calls, kCallsOfAnAdministrator);
    EXPECT_TRUE(calls.HoldsNothing());

    EXPECT_EQ(calls.threadArgument, GetCurrentThread());
    // TOKEN_DUPLICATE (2) and TOKEN_QUERY (8) together.
    EXPECT_EQ(calls.threadAccess, 10u);
    EXPECT_TRUE(calls.openAsSelf);
    EXPECT_EQ(calls.processAccess, 10u);
    EXPECT_EQ(calls.level, SecurityImpersonation);
    EXPECT_TRUE(calls.sidIsAdministrators) << "S-1-5-32-544";
    // Stops the test here if an allocation is missing, as the next lines index both.
    ASSERT_EQ(calls.allocations.size(), 2u);
    EXPECT_EQ(calls.allocations[0], 20u);
    // An ACL header takes 8 bytes, and an ACE has 8 bytes before its SID. The administrators SID
    // is 8 + 2 * 4 = 16 bytes long, so the ACL needs 32.
    EXPECT_EQ(calls.allocations[1], calls.sidLength + 16u);
    EXPECT_EQ(calls.descriptorRevision, 1u);
    EXPECT_EQ(calls.aclRevision, 2u);
    EXPECT_EQ(calls.aceRevision, 2u);
    EXPECT_EQ(calls.aceMask, 3u);
    EXPECT_TRUE(calls.aceForTheSid);
    EXPECT_TRUE(calls.daclPresent);
    EXPECT_FALSE(calls.daclDefaulted);
    EXPECT_TRUE(calls.groupAndOwnerTheSid);
    // The right asked for is bit 1, which lies within the mask 3 that the ACE grants.
    EXPECT_EQ(calls.desired, 1u);
    EXPECT_EQ(calls.mapping.GenericRead, 1u);
    EXPECT_EQ(calls.mapping.GenericWrite, 2u);
    EXPECT_EQ(calls.mapping.GenericExecute, 0u);
    EXPECT_EQ(calls.mapping.GenericAll, 3u);
    // The size of a PRIVILEGE_SET with room for one privilege: two DWORDs and a 12-byte entry.
    EXPECT_EQ(calls.privilegesLength, 20u);
    EXPECT_TRUE(calls.checkedTheImpersonationToken);
}

TEST(IsAdministrator, FailureAtEachStepReleasesWhatWasObtained)
{
    // OpenThreadToken fails in every run; its ERROR_NO_TOKEN leads to the
    // process token.
    for (size_t step = 1; step < 15; ++step) {
        const std::string failing = kCallsOfAnAdministrator[step];
        if (failing == "GetLengthSid")
            continue;  // it cannot fail
        SCOPED_TRACE(failing);
        CFakeSecurityCalls calls;
        calls.failing = failing;
        // These two results are not looked at: the test goes on, and the
        // access check then refuses a descriptor without group or owner.
        const bool ignored =
            failing == "SetSecurityDescriptorGroup" || failing == "SetSecurityDescriptorOwner";
        EXPECT_FALSE(IsMemberOfAdministrators(calls));
        EXPECT_TRUE(calls.HoldsNothing());
        const auto at = std::find(calls.calls.begin(), calls.calls.end(), failing);
        // Must hold before the search goes on from this position, since at + 1 is not valid at the
        // end of the list.
        ASSERT_NE(at, calls.calls.end());
        if (ignored) {
            EXPECT_NE(std::find(at, calls.calls.end(), "AccessCheck"), calls.calls.end());
        } else {
            // After a failure that counts, nothing but releases may follow.
            for (auto next = at + 1; next != calls.calls.end(); ++next)
                EXPECT_TRUE(*next == "LocalFree" || *next == "FreeSid" || *next == "CloseHandle")
                    << *next << " after the failure";
        }
    }
}

TEST(IsAdministrator, OtherThreadTokenErrorGivesFalseAtOnce)
{
    CFakeSecurityCalls calls;
    calls.failing = "OpenThreadToken";
    calls.threadTokenError = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(IsMemberOfAdministrators(calls));
    // The process token is not tried for an error other than ERROR_NO_TOKEN, and with nothing
    // obtained there is nothing to release.
    EXPECT_EQ(calls.calls, std::vector<std::string>{"OpenThreadToken"});
}

TEST(IsAdministrator, DeniedAccessIsNoAdministrator)
{
    CFakeSecurityCalls calls;
    calls.accessDenied = true;
    EXPECT_FALSE(IsMemberOfAdministrators(calls));
    EXPECT_TRUE(calls.HoldsNothing());
}

TEST(IsAdministrator, ImpersonatingThreadUsesItsOwnToken)
{
    // Gives the thread a token of its own, so the real OpenThreadToken succeeds and the way
    // through the process token is not needed.
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    CFakeSecurityCalls calls;
    const BOOL result = IsMemberOfAdministrators(calls);
    // Reverted before the result is checked, so the thread does not go on impersonating in the
    // tests that run after this one.
    RevertToSelf();
    EXPECT_TRUE(result);
    EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "OpenProcessToken"), 0);
    EXPECT_TRUE(calls.HoldsNothing());
}

TEST(IsAdministrator, TheRealFunctionsUnderWine)
{
    // Goes through the public entry point without the recorder, so the real calls are also tried
    // as the program makes them.
    EXPECT_TRUE(COsVersion::IsAdministrator());
}

}  // namespace
