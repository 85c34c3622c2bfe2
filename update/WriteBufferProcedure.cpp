#include "update/WriteBufferProcedure.h"

#include "catalogue/ZvpImage.h"
#include "device/CdCommand.h"

namespace {
constexpr int kCommandSeconds = 10;
constexpr int kSaveSeconds = 90;  // the drive writes its flash memory
}  // namespace

CWriteBufferProcedure::~CWriteBufferProcedure()
{
    delete m_pImage;
}

void CWriteBufferProcedure::SetImage(CZvpImage* image)
{
    if (image != m_pImage)
        delete m_pImage;
    m_pImage = image;
}

void CWriteBufferProcedure::MakeControlByte()
{
    const uint8_t flag7 = static_cast<uint8_t>(m_nDownloadFlag7);
    const uint8_t flag6 = static_cast<uint8_t>(m_nDownloadFlag6);
    m_control = static_cast<uint8_t>(((flag7 << 1) | flag6) << 6);
}

BOOL CWriteBufferProcedure::Update()
{
    // Only an image that passes its own check goes out: then every block lies
    // in it, the count fits an int and each length fits its command.
    if (m_pImage == nullptr || !m_pImage->Verify())
        return FALSE;
    const ZvpGeometry geometry = m_pImage->GetGeometry();
    const uint32_t blockSize = geometry.blockSize;
    const int count = static_cast<int>(geometry.BlockCount());
    MakeControlByte();

    try {
        g_pCommand->SetTimeout(kCommandSeconds);
        DownloadHeader();
        for (int i = 0; i < count; ++i)
            DownloadBlock(i, blockSize);
        g_pCommand->SetTimeout(kSaveSeconds);
        SaveMicrocode();
        g_pCommand->SetTimeout(kCommandSeconds);
    } catch (const CCdCommandError&) {
        throw;
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

void CWriteBufferProcedure::DownloadHeader()
{
    g_pCommand->WriteBufferMode4(m_pImage->GetHeaderBlock(), m_pImage->GetHeaderBlockLength(),
                                 m_control);
}

void CWriteBufferProcedure::DownloadBlock(int index, uint32_t blockSize)
{
    g_pCommand->WriteBufferMode6(m_pImage->GetBlockData(index), blockSize, index, m_control);
}

void CWriteBufferProcedure::SaveMicrocode()
{
    g_pCommand->WriteBufferMode7(m_control);
}
