// One drive found by the scan: its two INQUIRY answers, where it sits in the
// command device's device list, its loading mechanism and the name listed for
// it. A value type, copied freely.
#pragma once

#include "catalogue/InquiryInfo.h"
#include "framework/CString.h"

class CDriveInfo {
public:
    virtual ~CDriveInfo() {}

    void SetVendorInquiry(CInquiryInfo info) { m_vendorInquiry = info; }
    void SetInquiry(CInquiryInfo info) { m_inquiry = info; }
    const CInquiryInfo& GetVendorInquiry() const { return m_vendorInquiry; }
    const CInquiryInfo& GetInquiry() const { return m_inquiry; }

    void SetDeviceIndex(int index) { m_nDeviceIndex = index; }
    int GetDeviceIndex() const { return m_nDeviceIndex; }
    void SetLoadingMechanism(int mechanism) { m_nLoadingMechanism = mechanism; }
    int GetLoadingMechanism() const { return m_nLoadingMechanism; }
    void SetDisplayName(const CString& name) { m_strDisplayName = name; }
    CString GetDisplayName() const { return m_strDisplayName; }

    // The identity under INQUIRY with control byte 0x80: what the entry list matches.
    CString GetVendor() const { return m_vendorInquiry.GetVendor(); }
    CString GetProduct() const { return m_vendorInquiry.GetProduct(); }
    CString GetRevision() const { return m_vendorInquiry.GetRevision(); }
    // The standard INQUIRY texts: what the user is shown.
    CString GetStdProduct() const { return m_inquiry.GetProduct(); }
    CString GetStdRevision() const { return m_inquiry.GetRevision(); }

    CInquiryInfo m_vendorInquiry;
    CInquiryInfo m_inquiry;
    CString m_strDisplayName;
    int m_nLoadingMechanism = 0;  // MMC Loading Mechanism Type; the scan sets 1 when unreported
    int m_nDeviceIndex = 0;
};
