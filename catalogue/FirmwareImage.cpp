/*
 * Cuts texts from the image's buffer; ZvpFieldText answers a null one with an empty text.
 */
#include "catalogue/FirmwareImage.h"

#include "catalogue/ZvpFormat.h"

CString CFirmwareImage::GetText(size_t offset, size_t length) const
{
    return ZvpFieldText(m_pBuffer.get(), m_dwBufferSize, offset, length);
}
