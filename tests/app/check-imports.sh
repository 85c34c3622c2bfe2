#!/bin/sh
# Checks that a Windows executable loads on Windows 2000 and XP:
#   check-imports.sh OBJDUMP EXE [gui|console]
# It must be a 32-bit program of that subsystem (a GUI program unless told
# otherwise) whose subsystem version is at most 5.1, it
# may import only from system DLLs that those versions ship, and none of the
# functions it imports may be one that came with a later Windows.
set -eu
objdump=$1 exe=$2 kind=${3:-gui}
case $kind in
gui) subsystem=00000002 ;;
console) subsystem=00000003 ;;
*) echo "usage: check-imports.sh OBJDUMP EXE [gui|console]" >&2; exit 2 ;;
esac
dump=$("$objdump" -p "$exe")
fail=0

echo "$dump" | grep -q 'file format pei-i386' || { echo "not a PE32 i386 file: $exe"; fail=1; }
echo "$dump" | grep -Eq "^Subsystem[[:space:]]+$subsystem" || { echo "not a $kind program"; fail=1; }

major=$(echo "$dump" | awk '/^MajorSubsystemVersion/ {print $2}')
minor=$(echo "$dump" | awk '/^MinorSubsystemVersion/ {print $2}')
if [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
    echo "subsystem version $major.$minor is newer than Windows XP"; fail=1
fi

# DLLs present on Windows 2000 and XP.
allowed_dlls="KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll COMCTL32.dll msvcrt.dll"
for dll in $(echo "$dump" | awk '/DLL Name:/ {print $3}'); do
    found=0
    for ok in $allowed_dlls; do
        [ "$(echo "$dll" | tr a-z A-Z)" = "$(echo "$ok" | tr a-z A-Z)" ] && found=1
    done
    [ $found -eq 1 ] || { echo "imports from $dll"; fail=1; }
done

# Functions that mingw-w64 runtimes and careless code pull in, with the
# Windows version that introduced them (Vista and later, or XP for 2000).
newer="GetTickCount64 InitializeSRWLock AcquireSRWLockExclusive AcquireSRWLockShared
ReleaseSRWLockExclusive ReleaseSRWLockShared TryAcquireSRWLockExclusive
InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW
WakeConditionVariable WakeAllConditionVariable InitOnceExecuteOnce InitOnceBeginInitialize
InitializeCriticalSectionEx CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW
CreateSemaphoreExW FlsAlloc FlsFree FlsGetValue FlsSetValue GetCurrentProcessorNumber
GetFileInformationByHandleEx SetFileInformationByHandle CreateSymbolicLinkA CreateSymbolicLinkW
GetFinalPathNameByHandleA GetFinalPathNameByHandleW QueryFullProcessImageNameA
GetLocaleInfoEx LCMapStringEx CompareStringEx GetErrorMode GetSystemTimePreciseAsFileTime
RaiseFailFastException SetThreadStackGuarantee GetThreadId GetProcessId
AddVectoredExceptionHandler RemoveVectoredExceptionHandler GetModuleHandleExA GetModuleHandleExW
InitializeSListHead InterlockedPushEntrySList InterlockedPopEntrySList AttachConsole
GetNativeSystemInfo IsWow64Process"
imports=$(echo "$dump" | awk '/DLL Name:/ {in_dll=1; next} in_dll && NF==3 && $1 ~ /^[0-9a-f]+$/ {print $3}')
for fn in $newer; do
    if echo "$imports" | grep -qx "$fn"; then
        echo "imports $fn, which Windows 2000 or XP lack"; fail=1
    fi
done

count=$(echo "$imports" | grep -c . || true)
[ "$count" -gt 0 ] || { echo "found no imported functions: the dump was not understood"; fail=1; }
[ $fail -eq 0 ] && echo "$count imports, all present on Windows 2000 and XP"
exit $fail
