// The main dialog's flow on a machine of simulated drives: a view that
// records what the flow shows (as the rows of tests/ui/MainDialogRows.h
// write it) and answers its boxes as a user would, the application's drive
// list and entry list over the one command device, and firmware files in a
// folder of their own that is the current folder.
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

#include "app/UpdaterAppCore.h"
#include "device/CdCommand.h"
#include "framework/ExitCode.h"
#include "framework/MessageBoxType.h"
#include "framework/Sleep.h"
#include "sim/SimTransport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/ui/BreakingTransport.h"
#include "tests/ui/HookedTransport.h"
#include "tests/ui/MainDialogRows.h"
#include "tests/ui/MessageText.h"
#include "tests/ui/SimMachine.h"
#include "ui/MainDialogFlow.h"

namespace ui_test {

// The window of the flow, recorded one line per call:
//   field MESSAGE / box MESSAGE TYPE -> BUTTON / update on|off / list on|off /
//   add NAME / select INDEX / progress start|stop / front / drop input /
//   end RESULT
// It plays the thread's message queue too: what a test puts in queued
// waits there until the next box's message loop runs it (before the box is
// answered), unless DropQueuedInput removes it first.
class CRecordingView : public CMainDialogView {
public:
    Events events;
    // The buttons the user presses, box after box.
    std::vector<int> answers;
    // Runs when a box is shown, before it is answered: what the user does
    // meanwhile (take the disc out, say).
    std::function<void(const CMessage&)> whileShown;
    int selected = -1;
    // Input waiting in the queue (a click on Update, the close box), each
    // what handling it calls.
    std::vector<std::function<void()>> queued;
    // How many of them DropQueuedInput removed.
    size_t dropped = 0;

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
        // The box's message loop handles what waits in the queue.
        std::vector<std::function<void()>> waiting;
        waiting.swap(queued);
        for (const std::function<void()>& handle : waiting)
            handle();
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
    void DropQueuedInput() override
    {
        ExpectNoProgress("the queue dropped");
        dropped += queued.size();
        queued.clear();
        events.push_back("drop input");
    }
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

// The drives of a machine's text (tests/ui/SimMachine.h).
inline std::vector<CSimDrive> Drives(const std::string& text)
{
    std::vector<CSimDrive> drives;
    const std::string problem = sim_machine::ParseDrives(text, drives);
    EXPECT_EQ(problem, "") << text;
    return drives;
}

// The entry table a row names: the program's own when the name is empty.
inline const ENTRY_ROW* Table(const std::string& name)
{
    if (name.empty())
        return g_entryTable;
    const ENTRY_ROW* table = sim_machine::TestEntryTable(name);
    EXPECT_NE(table, nullptr) << name;
    return table != nullptr ? table : g_entryTable;
}

// One machine for one case: its drives (as text) behind g_pCommand, the
// application with its entry list (by name), the files in a folder of their
// own made current, and the flow with its recording view. The readiness
// test's pause is skipped.
class CMachine {
public:
    CMachine(const std::filesystem::path& folder, const std::string& drives,
             const std::vector<File>& files, const std::string& table = std::string(),
             int breakOn = kNeverBreak)
        : transport(Drives(drives)),
          m_breaking(transport, breakOn),
          hooks(m_breaking),
          command(&hooks),
          m_current(WriteFiles(folder, files))
    {
        g_pCommand = &command;
        AfxSetSleepHook([](unsigned) {});
        app.m_pEntryList = new CEntryList(Table(table));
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
    // Between the command device and the machine: the test's hooks.
    CHookedTransport hooks;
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
