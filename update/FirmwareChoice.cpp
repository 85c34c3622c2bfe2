#include "update/FirmwareChoice.h"

#include <cstring>

#include "catalogue/FileSearch.h"
#include "catalogue/ZvpImage.h"

CFirmwareChoice::CFirmwareChoice(CEntryList* entries)
    : m_pUpdater(new CUpdater(CUpdater::kWriteBuffer)), m_pEntryList(entries)
{
}

void CFirmwareChoice::Start(const CDriveInfo& drive)
{
    m_pEntryList->SelectDrive(drive);
    m_acceptingEntry.reset();
    m_strRevision.Empty();
}

CFirmwareChoice::Result CFirmwareChoice::Choose(const CDriveInfo& drive)
{
    Start(drive);
    m_fileCount = CountFirmwareFiles();
    if (m_fileCount == 0)
        return Result::kNoFile;
    if (m_fileCount > 1)
        return Result::kSeveralFiles;
    return Load(drive);
}

CFirmwareChoice::Result CFirmwareChoice::ChooseFile(const CDriveInfo& drive, const char* path)
{
    Start(drive);
    m_fileCount = 0;
    const CZvpHeaderImage head(path);
    if (!head.IsLoaded() || std::strlen(path) >= kFirmwareFileSize)
        return Result::kNoFile;
    // The walk makes each candidate current in turn; the first to accept the
    // head is the entry that judges the full image too.
    m_pEntryList->GetFirstFileName();
    while (m_pEntryList->GetCurrentEntry() != nullptr) {
        if (m_pEntryList->MatchImage(head)) {
            m_acceptingEntry = *m_pEntryList->GetCurrentEntry();
            break;
        }
        m_pEntryList->GetNextFileName();
    }
    if (!m_acceptingEntry)
        return Result::kNoFile;
    std::memcpy(m_szFirmwareFile, path, std::strlen(path) + 1);
    m_fileCount = 1;
    return Load(drive);
}

CFirmwareChoice::Result CFirmwareChoice::Load(const CDriveInfo& drive)
{
    m_pUpdater->SetDrive(drive);
    std::unique_ptr<CZvpImage> image(new CZvpImage(m_szFirmwareFile));
    if (!image->Verify())
        return Result::kBroken;
    // The file may have changed since its head was read: what goes to the
    // drive is this image, so its texts are judged again by the entry that
    // accepted the head. Only an image that entry accepts reaches
    // SelectImage, which would leave the list unsettled for good otherwise.
    if (!m_acceptingEntry->MatchImage(*image))
        return Result::kNoFile;
    m_pEntryList->SelectImage(*image);
    // Settled: the one candidate left is the accepting entry, which accepts
    // the image. Unsettled (several accept it), no entry's flags are the
    // right ones, and the list stays unsettled.
    if (!m_pEntryList->IsUsable())
        return Result::kNoFile;
    m_strRevision = image->GetRevision();
    m_pUpdater->SetImage(image.release());
    m_pUpdater->SetDownloadFlag6(m_pEntryList->GetDownloadFlag6());
    m_pUpdater->SetDownloadFlag7(m_pEntryList->GetDownloadFlag7());
    return Result::kReady;
}

int CFirmwareChoice::CountFirmwareFiles()
{
    // The first name is searched even when it is empty; the walk ends at
    // the first empty name after it.
    int total = 0;
    CString name = m_pEntryList->GetFirstFileName();
    do {
        total += CountMatchingFiles(name);
        name = m_pEntryList->GetNextFileName();
    } while (!name.IsEmpty());
    return total;
}

int CFirmwareChoice::CountMatchingFiles(const CString& pattern)
{
    std::unique_ptr<CFileSearch> search = StartFileSearch(pattern);
    if (search == nullptr)
        return 0;
    int count = 0;
    do {
        // Every name found, whatever it is: one that is no readable file
        // simply fails to load.
        const CZvpHeaderImage image(search->GetName());
        if (!image.IsLoaded() || !m_pEntryList->MatchImage(image))
            continue;
        const CString fileName = image.GetFileName();
        // A name that does not fit would name another file; the search never
        // finds one that long.
        if (fileName.GetLength() >= kFirmwareFileSize)
            continue;
        std::memcpy(m_szFirmwareFile, fileName.GetString(),
                    static_cast<size_t>(fileName.GetLength()) + 1);
        // MatchImage accepted it: there is a current entry.
        m_acceptingEntry = *m_pEntryList->GetCurrentEntry();
        ++count;
    } while (search->Next());
    return count;
}
