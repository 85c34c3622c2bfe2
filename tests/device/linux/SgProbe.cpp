// A probe of the SCSI generic transport on the machine's real drives: it
// lists what the transport sees and, on the first drive, sends the commands
// the program sends (both INQUIRY forms, INQUIRY into a longer buffer, GET
// CONFIGURATION, TEST UNIT READY,
// GET EVENT STATUS NOTIFICATION, a 128-byte WRITE BUFFER mode 4), reads the
// adapter's limits and takes the lock, printing one line per outcome:
//   NAME ok|refused moved=N [key=KK asc=AA ascq=QQ sense=...] [data=...]
// Exit 0 when the first drive answered, 1 without a drive, 3 when its node
// could not be opened.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "device/CdCommand.h"
#include "device/linux/SgTransport.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t length)
{
    std::string text;
    char two[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, i == 0 ? "%02x" : " %02x", bytes[i]);
        text += two;
    }
    return text;
}

// Printable ASCII of bytes [first, first + length) of what arrived, blanks trimmed.
std::string Text(const uint8_t* bytes, size_t moved, size_t first, size_t length)
{
    std::string text;
    for (size_t i = first; i < first + length && i < moved; ++i)
        text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

template <typename Send>
bool Report(CCdCommand& command, const char* name, uint8_t* data, size_t length, Send send)
{
    bool ok = true;
    CCdCommandError error;
    try {
        send();
    } catch (const CCdCommandError& refused) {
        ok = false;
        error = refused;
    }
    const uint32_t moved = command.GetTransferredLength();
    std::printf("%s %s moved=%u", name, ok ? "ok" : "refused", moved);
    if (!ok)
        std::printf(" key=%02x asc=%02x ascq=%02x sense=%s", error.m_senseKey, error.m_asc, error.m_ascq,
                    Hex(error.m_senseData, sizeof error.m_senseData).c_str());
    if (data != nullptr && moved != 0)
        std::printf(" data=%s", Hex(data, moved < length ? moved : length).c_str());
    std::printf("\n");
    return ok;
}

}  // namespace

int main()
{
    CSgTransport& transport = *GetSgTransport();
    CCdCommand command{CString("SG_IO")};
    std::printf("devices %d\n", command.GetDeviceCount());
    for (int i = 0; i < command.GetDeviceCount(); ++i) {
        transport.SelectDevice(static_cast<uint32_t>(i));
        std::printf("device %d name=%s node=%s lun=%u open=%s\n", i, command.GetDeviceName().GetString(),
                    transport.GetNodeName().GetString(), command.GetLun(),
                    transport.GetOpenError() == 0 ? "ok" : std::strerror(transport.GetOpenError()));
    }
    if (command.GetDeviceCount() == 0)
        return 1;
    if (!command.SelectDevice(0)) {
        std::printf("select refused errno=%d (%s)\n", transport.GetOpenError(),
                    std::strerror(transport.GetOpenError()));
        return 3;
    }
    command.SetTimeout(10);

    uint8_t inquiry[36];
    if (Report(command, "inquiry", inquiry, sizeof inquiry, [&] { command.Inquiry(inquiry, sizeof inquiry); })) {
        const size_t moved = command.GetTransferredLength();
        std::printf("identity vendor=\"%s\" product=\"%s\" revision=\"%s\"\n", Text(inquiry, moved, 8, 8).c_str(),
                    Text(inquiry, moved, 16, 16).c_str(), Text(inquiry, moved, 32, 4).c_str());
    }
    // A buffer longer than the answer: what lies past it must read as zero.
    uint8_t longer[96];
    if (Report(command, "inquiry-96", nullptr, 0, [&] { command.Inquiry(longer, sizeof longer); })) {
        const uint32_t moved = command.GetTransferredLength();
        bool zero = true;
        for (uint32_t i = moved; i < sizeof longer; ++i)
            zero = zero && longer[i] == 0;
        // The drive sends 36 bytes; a driver that reports no residual
        // leaves the rest to show what its buffer held.
        bool past36 = true;
        for (uint32_t i = 36; i < sizeof longer; ++i)
            past36 = past36 && longer[i] == 0;
        std::printf("inquiry-96 tail=%s past36=%s\n", zero ? "zero" : "stale", past36 ? "zero" : "stale");
    }
    Report(command, "vendor-inquiry", inquiry, sizeof inquiry,
           [&] { command.VendorInquiry(inquiry, sizeof inquiry); });
    uint8_t configuration[16];
    Report(command, "get-configuration", configuration, sizeof configuration,
           [&] { command.GetConfiguration(configuration, sizeof configuration, 2, 3); });
    Report(command, "test-unit-ready", nullptr, 0, [&] { command.TestUnitReady(); });
    uint8_t events[8];
    command.m_polled = 1;
    if (Report(command, "event-status", events, sizeof events,
               [&] { command.GetEventStatusNotification(events, sizeof events, 0x10); }) &&
        command.GetTransferredLength() > 5)
        std::printf("media tray=%s disc=%s\n", (events[5] & 0x01) != 0 ? "open" : "closed",
                    (events[5] & 0x02) != 0 ? "present" : "absent");

    CAdapterLimits limits;
    if (command.GetAdapterLimits(limits))
        std::printf("limits ok transfer=%u pages=%u alignment=%u\n", limits.m_nMaximumTransferLength,
                    limits.m_nMaximumPhysicalPages, limits.m_alignmentMask);
    else
        std::printf("limits unknown\n");

    uint8_t block[128] = {};
    Report(command, "write-buffer-4", nullptr, 0, [&] { command.WriteBufferMode4(block, sizeof block, 0); });
    std::printf("lock %s\n", transport.LockDevice() ? "ok" : std::strerror(transport.GetLockError()));
    return 0;
}
