/*
 * Forwards the calls of an update to the one procedure chosen at construction; without it, only a
 * handed-over image is kept.
 */
#include "update/Updater.h"

#include "catalogue/ZvpImage.h"
#include "update/WriteBufferProcedure.h"

CUpdater::CUpdater(int kind)
    : m_pProcedure(kind == kWriteBuffer ? new CWriteBufferProcedure : nullptr)
{
}

CUpdater::~CUpdater()
{
    // Deletes through the virtual destructor of CUpdateProcedure, so the derived procedure also
    // deletes its image.
    delete m_pProcedure;
}

BOOL CUpdater::SetDrive(const CDriveInfo& drive)
{
    return m_pProcedure != nullptr ? m_pProcedure->SetDrive(drive) : FALSE;
}

void CUpdater::SetImage(CZvpImage* image)
{
    // Just one side ever owns the image. The comparison matters because resetting a unique_ptr to
    // the pointer it already holds would delete the image and leave it dangling.
    if (m_pProcedure != nullptr)
        m_pProcedure->SetImage(image);
    else if (image != m_pUnclaimedImage.get())
        m_pUnclaimedImage.reset(image);
}

void CUpdater::SetDownloadFlag6(int flag)
{
    // Takes effect at the next Update, which builds the control byte before sending anything.
    if (m_pProcedure != nullptr)
        m_pProcedure->SetDownloadFlag6(flag);
}

void CUpdater::SetDownloadFlag7(int flag)
{
    if (m_pProcedure != nullptr)
        m_pProcedure->SetDownloadFlag7(flag);
}

BOOL CUpdater::CheckReady()
{
    // FALSE can also mean a disc or an open tray.
    return m_pProcedure != nullptr ? m_pProcedure->CheckReady() : FALSE;
}

BOOL CUpdater::Update()
{
    return m_pProcedure != nullptr ? m_pProcedure->Update() : FALSE;
}

BOOL CUpdater::Finish()
{
    return m_pProcedure != nullptr ? m_pProcedure->Finish() : FALSE;
}

void CUpdater::SetObserver(CDownloadObserver* observer)
{
    if (m_pProcedure != nullptr)
        m_pProcedure->SetObserver(observer);
}

void CUpdater::ReleaseMedium()
{
    if (m_pProcedure != nullptr)
        m_pProcedure->ReleaseMedium();
}
