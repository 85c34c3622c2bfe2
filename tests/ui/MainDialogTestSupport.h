// The main dialog's flow on a machine of simulated drives: a view that
// records what the flow shows and answers its boxes as a user would, the
// application's drive list and entry list over the one command device, and
// firmware files in a folder of their own that is the current folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/ExitCode.h"
#include "app/MessageBoxType.h"
#include "app/UpdaterAppCore.h"
#include "device/CdCommand.h"
#include "framework/Sleep.h"
#include "sim/SimTransport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "ui/MainDialogFlow.h"

namespace ui_test {

using Events = std::vector<std::string>;

// A message as the tests write it: each string as its id with its inserts
// quoted, 116("RX-318K-P","D.AD"), each compiled-in text quoted with its
// line breaks written \r and \n, the parts joined by '+'.
inline std::string Describe(const CMessage& message)
{
    std::string out;
    for (const CMessage::Part& part : message.m_parts) {
        if (!out.empty())
            out += "+";
        if (part.m_nStringId == 0) {
            out += "\"";
            for (const char* p = part.m_strText; *p != '\0'; ++p)
                out += *p == '\r' ? std::string("\\r")
                    : *p == '\n'  ? std::string("\\n")
                                  : std::string(1, *p);
            out += "\"";
            continue;
        }
        out += std::to_string(part.m_nStringId);
        for (size_t i = 0; i < part.m_inserts.size(); ++i)
            out += (i == 0 ? "(\"" : "\",\"") + std::string(part.m_inserts[i]);
        if (!part.m_inserts.empty())
            out += "\")";
    }
    return out;
}

// A box type as buttons and icon: "yes/no question", "ok error", "yes/no".
inline std::string DescribeBoxType(unsigned type)
{
    std::string buttons = (type & 0x0F) == kBoxYesNo ? "yes/no"
        : (type & 0x0F) == kBoxOk                    ? "ok"
                                                     : "?";
    switch (type & 0xF0) {
    case 0:
        return buttons;
    case kBoxIconError:
        return buttons + " error";
    case kBoxIconQuestion:
        return buttons + " question";
    case kBoxIconWarning:
        return buttons + " warning";
    default:
        return buttons + " ?";
    }
}

// The window of the flow, recorded one line per call:
//   field MESSAGE / box MESSAGE TYPE -> BUTTON / update on|off / list on|off /
//   add NAME / select INDEX / progress start|stop / front / end RESULT
class CRecordingView : public CMainDialogView {
public:
    Events events;
    // The buttons the user presses, box after box.
    std::vector<int> answers;
    // Runs when a box is shown, before it is answered: what the user does
    // meanwhile (take the disc out, say).
    std::function<void(const CMessage&)> whileShown;
    int selected = -1;

    void SetMessage(const CMessage& message) override
    {
        ExpectNoProgress("the message field");
        events.push_back("field " + Describe(message));
    }
    void EnableUpdate(BOOL enable) override
    {
        events.push_back(enable ? "update on" : "update off");
    }
    void EnableDriveList(BOOL enable) override
    {
        events.push_back(enable ? "list on" : "list off");
    }
    void AddDrive(const CString& name) override { events.push_back("add " + std::string(name)); }
    void SelectDrive(int index) override
    {
        selected = index;
        events.push_back("select " + std::to_string(index));
    }
    int GetSelectedDrive() override { return selected; }
    int ShowMessageBox(const CMessage& message, unsigned type) override
    {
        ExpectNoProgress("a box");
        if (whileShown)
            whileShown(message);
        int answer = kIdCancel;
        if (m_nextAnswer < answers.size())
            answer = answers[m_nextAnswer++];
        else
            ADD_FAILURE() << "no answer for the box " << Describe(message);
        events.push_back("box " + Describe(message) + " " + DescribeBoxType(type) + " -> " +
                         std::to_string(answer));
        return answer;
    }
    void StartProgress() override
    {
        EXPECT_FALSE(m_progress) << "a second progress window";
        m_progress = true;
        events.push_back("progress start");
    }
    void StopProgress() override
    {
        EXPECT_TRUE(m_progress) << "a progress window that was not started";
        m_progress = false;
        events.push_back("progress stop");
    }
    void BringToFront() override { events.push_back("front"); }
    void EndDialog(int result) override { events.push_back("end " + std::to_string(result)); }

    bool AllAnswersUsed() const { return m_nextAnswer == answers.size(); }
    bool ProgressShown() const { return m_progress; }

private:
    void ExpectNoProgress(const char* what) const
    {
        EXPECT_FALSE(m_progress) << what << " while the progress window is shown";
    }

    size_t m_nextAnswer = 0;
    bool m_progress = false;
};

// Something other than a drive's refusal: what a transport throws when the
// request itself goes wrong in a way the command device does not know.
struct CTransportBroke : std::runtime_error {
    CTransportBroke() : std::runtime_error("the transport broke") {}
};

// The simulated transport, except that a packet with the chosen operation
// code throws CTransportBroke instead of reaching the drive.
class CBreakingTransport : public CTransport {
public:
    CBreakingTransport(CSimTransport& inner, int breakOn) : m_inner(inner), m_breakOn(breakOn) {}

    int GetDeviceCount() override { return m_inner.GetDeviceCount(); }
    uint8_t GetLun() override { return m_inner.GetLun(); }
    CCdCommandError GetCommandError() override { return m_inner.GetCommandError(); }
    BOOL SelectDevice(uint32_t index) override { return m_inner.SelectDevice(index); }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        if (packet != nullptr && packetLength > 0 && packet[0] == m_breakOn)
            throw CTransportBroke();
        return m_inner.ExecutePacket(direction, packet, packetLength, buffer, length);
    }
    void SetTimeout(int seconds) override { m_inner.SetTimeout(seconds); }
    BOOL RescanDevices() override { return m_inner.RescanDevices(); }
    BOOL DisableMediaChangeNotification() override
    {
        return m_inner.DisableMediaChangeNotification();
    }
    CString GetDeviceName() override { return m_inner.GetDeviceName(); }

private:
    CSimTransport& m_inner;
    int m_breakOn;
};

constexpr int kNeverBreak = -1;

// A firmware file in the current folder.
struct File {
    std::string name;
    std::vector<uint8_t> bytes;
};

// One machine for one case: its drives behind g_pCommand, the application
// with its entry list, the files in a folder of their own made current, and
// the flow with its recording view. The readiness test's pause is skipped.
class CMachine {
public:
    CMachine(const std::filesystem::path& folder, std::vector<CSimDrive> drives,
             const std::vector<File>& files, const ENTRY_ROW* table = g_entryTable,
             int breakOn = kNeverBreak)
        : transport(std::move(drives)),
          m_breaking(transport, breakOn),
          command(&m_breaking),
          m_current(WriteFiles(folder, files))
    {
        g_pCommand = &command;
        AfxSetSleepHook([](unsigned) {});
        app.m_pEntryList = new CEntryList(table);
        m_flow.reset(new CMainDialogFlow(view, app));
    }
    ~CMachine()
    {
        m_flow.reset();
        AfxSetSleepHook(nullptr);
        g_pCommand = nullptr;
    }
    CMachine(const CMachine&) = delete;
    CMachine& operator=(const CMachine&) = delete;

    CMainDialogFlow& Flow() { return *m_flow; }

    // Opens the dialog, then forgets what the opening showed and sent.
    void OpenAndForget()
    {
        m_flow->OnInitDialog();
        view.events.clear();
        transport.ClearLog();
    }

    CSimTransport transport;

private:
    CBreakingTransport m_breaking;

public:
    CCdCommand command;
    CUpdaterAppCore app;
    CRecordingView view;

private:
    static const std::filesystem::path& WriteFiles(const std::filesystem::path& folder,
                                                   const std::vector<File>& files)
    {
        std::filesystem::create_directories(folder);
        for (const File& file : files) {
            const std::filesystem::path path = folder / file.name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
            EXPECT_TRUE(out.good()) << path;
        }
        return folder;
    }

    catalogue_test::CurrentFolder m_current;
    std::unique_ptr<CMainDialogFlow> m_flow;
};

// The default simulated drive (KELM RX-318K-P, D.AB, E:, empty, tray
// closed) with another present firmware revision and letter.
inline CSimDrive Kelm(const char* revision = "D.AB", const char* letter = "E:")
{
    CSimDrive drive;
    drive.vendorIdentity.revision = revision;
    drive.standardIdentity.revision = revision;
    drive.name = letter;
    return drive;
}

// A drive the entry list does not know.
inline CSimDrive OtherDrive()
{
    CSimDrive drive;
    drive.vendorIdentity = {"OTHER", "CD-ROM", "1.00"};
    drive.standardIdentity = drive.vendorIdentity;
    drive.name = "D:";
    return drive;
}

// Each case in a folder of its own under the test's temporary folder, with
// the exit code at 0 when it starts.
class FlowTest : public catalogue_test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        g_exitCode = 0;
    }
    std::filesystem::path CaseFolder() { return Folder() / ("case" + std::to_string(m_cases++)); }

private:
    int m_cases = 0;
};

}  // namespace ui_test
