// The choice of the firmware for a drive, as every front end makes it: the
// entry list narrowed to the drive; the one acceptable file of the current
// folder among the candidates' file names, each file's head judged by the
// candidate that named it; that file read in full and verified, the full
// image judged again by the entry that accepted its head, and the list
// settled on that entry; then the drive, the image and the entry's download
// flags handed to the updater, which is ready for CheckReady and Update.
// Nothing is shown here: the caller says what the result means to its user.
#pragma once

#include <memory>
#include <optional>

#include "catalogue/DriveInfo.h"
#include "catalogue/Entry.h"
#include "catalogue/EntryList.h"
#include "framework/CString.h"
#include "update/Updater.h"

class CFirmwareChoice {
public:
    enum class Result {
        kNoFile,        // no acceptable file, or the full image not accepted
        kSeveralFiles,  // more than one acceptable file (GetFileCount)
        kBroken,        // the one file fails its checksum
        kReady,         // the updater holds the drive, the image and the flags
    };

    // A choice over entries (not owned, which must outlive it), with an
    // updater of its own for the WRITE BUFFER download.
    explicit CFirmwareChoice(CEntryList* entries);
    virtual ~CFirmwareChoice() {}
    CFirmwareChoice(const CFirmwareChoice&) = delete;
    CFirmwareChoice& operator=(const CFirmwareChoice&) = delete;

    // Chooses the firmware for drive, as above. The updater is given the
    // drive only when exactly one file was found, and the image only with
    // kReady; what an earlier choice gave it stays otherwise.
    Result Choose(const CDriveInfo& drive);
    // The same with the file named by path in place of the search of the
    // current folder: its head judged by the drive's candidates in turn,
    // the first that accepts it taking it; kNoFile when none does (or the
    // path does not fit m_szFirmwareFile), kSeveralFiles never.
    Result ChooseFile(const CDriveInfo& drive, const char* path);
    // The acceptable files over the candidates' file names, each name judged
    // by the candidate that named it.
    int CountFirmwareFiles();
    // The files of the current folder that match pattern (wildcards apply)
    // and whose header the current entry accepts; the last one found goes
    // to m_szFirmwareFile, and the entry that accepted it is kept.
    int CountMatchingFiles(const CString& pattern);

    // The acceptable files that the last Choose found.
    int GetFileCount() const { return m_fileCount; }
    // The revision text of the image that the last Choose handed over.
    const CString& GetRevision() const { return m_strRevision; }

    static constexpr int kFirmwareFileSize = 260;

    std::unique_ptr<CUpdater> m_pUpdater;           // the WRITE BUFFER procedure, owned
    char m_szFirmwareFile[kFirmwareFileSize] = {};  // the file accepted last, in the current folder
    CEntryList* m_pEntryList;                       // not owned

private:
    // The start of either choice: the list narrowed to drive, nothing
    // accepted yet.
    void Start(const CDriveInfo& drive);
    // The end of either choice once exactly one file was accepted: the
    // image read in full and verified, judged again, handed over.
    Result Load(const CDriveInfo& drive);

    // The candidate that accepted m_szFirmwareFile's head in the last count.
    std::optional<CEntry> m_acceptingEntry;
    int m_fileCount = 0;
    CString m_strRevision;
};
