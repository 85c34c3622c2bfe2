/*
 * Runs the list, check and update commands: the arguments are parsed, the log is opened if asked
 * for, and a CRun that lives for one command does the work. Check and update share one path: scan,
 * choice of a single drive, lock, choice of firmware, readiness test. Check then releases the
 * medium, while update goes on to Download and, after success, Verify. Requests to stop are held
 * from the readiness test on, and each way out of that stretch has to release them and then act on
 * the one held. Failures within a run go through Fail, which hands back the exit code.
 */
#include "tools/zvpupdate/ZvpUpdate.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "catalogue/DriveScan.h"
#include "catalogue/EntryList.h"
#include "device/CdCommand.h"
#include "tools/zvptool/Json.h"
#include "tools/zvpupdate/LoggingTransport.h"
#include "tools/zvpupdate/ProgramText.h"
#include "tools/zvpupdate/Progress.h"
#include "ui/UpdateTarget.h"
#include "update/FirmwareChoice.h"

#ifndef ZVP_VERSION
// Has to be a string literal, as the --version line joins it to its neighbours at compile time.
#define ZVP_VERSION "0"
#endif

namespace {

// The verification after the save: the drive resets to start its new
// firmware and answers nothing for a while.
constexpr int kVerifyTries = 30;
// The pause falls between tries, so 30 tries wait 29 seconds in all, plus the time the tries
// themselves take.
constexpr unsigned kVerifyPauseMs = 1000;

const char kUsage[] =
    "usage: zvpupdate list   [--json]\n"
    "       zvpupdate check  [--device DEV] [--file FILE] [--json]\n"
    "       zvpupdate update [--device DEV] [--file FILE] [--yes] [--json] [--log FILE]\n"
    "       zvpupdate --help | --version\n";

// Printed by --help straight after kUsage; the leading line break leaves an empty line between the
// two. A usage error prints kUsage alone.
const char kHelp[] =
    "\n"
    "Updates the firmware of a KELM RX-318K-P optical drive.\n"
    "  list    every optical drive, and for a supported one the firmware it takes\n"
    "  check   chooses the drive and the firmware file, verifies the file and\n"
    "          tests that the drive is empty with its tray closed; writes nothing\n"
    "  update  check, a confirmation (or --yes), then the download and the save\n"
    "  --device DEV  the drive (/dev/sr0, E:) when there are several\n"
    "  --file FILE   the firmware file; without it the one for the drive in the\n"
    "                current folder\n"
    "  --yes         no confirmation; needed without a terminal\n"
    "  --json        one JSON object per line\n"
    "  --log FILE    every command sent to the drive, one line each\n"
    "Exit codes: 0 done, 1 refused or failed, 2 usage (also several drives\n"
    "without --device), 3 no access to a device.\n";

// What ParseOptions read. An empty device, file or log means the option was not given, so an empty
// value on the command line counts as none.
struct Options {
    std::string command;
    std::string device;
    std::string file;
    std::string log;
    bool yes = false;
    bool json = false;
};

// A usage error's text; empty when args make a command.
std::string ParseOptions(const std::vector<std::string>& args, Options& options)
{
    if (args.empty())
        return "no command";
    options.command = args[0];
    const bool list = options.command == "list";
    const bool check = options.command == "check";
    const bool update = options.command == "update";
    if (!list && !check && !update)
        return "unknown command " + options.command;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = arg == "--device" || arg == "--file" || arg == "--log";
        // Checked before any value is read, so that ++i below stays within args. The value is
        // taken as it stands, even if it looks like an option: "--file --json" names a file called
        // --json. An option given twice keeps its last value.
        if (valued && i + 1 >= args.size())
            return arg + " needs a value";
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--device" && !list) {
            options.device = args[++i];
        } else if (arg == "--file" && !list) {
            options.file = args[++i];
        } else if (arg == "--log" && update) {
            options.log = args[++i];
        } else if (arg == "--yes" && update) {
            options.yes = true;
        } else {
            return "unexpected " + arg + " for " + options.command;
        }
    }
    return std::string();
}

std::string Trim(const CString& text)
{
    std::string value = text.GetString();
    // Only trailing spaces go; a text of nothing but spaces, or an empty one, becomes empty.
    const size_t last = value.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : value.substr(0, last + 1);
}

// A device's name in front of a text: "E: ...", "/dev/sr0: ...".
std::string Named(const std::string& device)
{
    return !device.empty() && device.back() == ':' ? device + " " : device + ": ";
}

std::string SenseText(const CCdCommandError& error)
{
    char text[16] = {};
    std::snprintf(text, sizeof text, "%X/%02X/%02X", error.m_senseKey & 0x0F, error.m_asc,
                  error.m_ascq);
    return text;
}

// One run: the command device over the host's transport (behind the log when
// asked), the entry list, and what is shown.
class CRun {
public:
    // The logging transport is always in the path; without --log its file is null and it only
    // passes packets on. g_pCommand points to this run's command device until the destructor
    // clears it, so two runs must not be alive at once.
    CRun(const Options& options, CZvpUpdateHost& host, std::FILE* log)
        : m_options(options),
          m_host(host),
          m_logging(host.Transport(), log, [&host] { return host.NowMicroseconds(); }),
          m_command(&m_logging),
          m_entries(host.EntryTable() != nullptr ? CEntryList(host.EntryTable()) : CEntryList())
    {
        g_pCommand = &m_command;
    }
    ~CRun() { g_pCommand = nullptr; }

    int List();
    int CheckOrUpdate(bool update);

private:
    // A drive as the scan found it. Name and node are copies, because the transport tells them
    // only for its current device.
    struct Listed {
        CDriveInfo drive;
        std::string name;
        std::string node;
        bool supported = false;
    };

    // Every drive of the transport, identified; access lists the devices that
    // could not be opened for lack of rights, each with what is needed.
    void Scan(std::vector<Listed>& drives, std::vector<std::string>& access);
    // Ends with code: message as an error line (or a JSON error object).
    int Fail(int code, const std::string& message);
    // A line for the user: a JSON object under --json, else text on stdout.
    void Say(const std::string& text, const std::vector<std::string>& members);
    bool Confirm(const CUpdateTarget& target);
    int Download(CFirmwareChoice& choice, const Listed& drive, const CUpdateTarget& target);
    void Verify(const Listed& drive, const std::string& newRevision);

    const Options& m_options;
    CZvpUpdateHost& m_host;
    // The order of these two matters: members are built in the order declared, and m_command is
    // given the address of m_logging.
    CLoggingTransport m_logging;
    CCdCommand m_command;
    CEntryList m_entries;
};

void CRun::Scan(std::vector<Listed>& drives, std::vector<std::string>& access)
{
    m_command.RescanDevices();
    for (int i = 0; i < m_command.GetDeviceCount(); ++i) {
        Listed listed;
        // A device that cannot be identified is left out; it is noted in access only when the host
        // says that rights were lacking.
        if (!IdentifyDrive(m_command, i, listed.drive)) {
            const std::string needed = m_host.AccessNeeded();
            if (!needed.empty())
                access.push_back(Named(m_command.GetDeviceName().GetString()) +
                                 "no access; it needs " + needed);
            continue;
        }
        // Asked for while this device is still the current one; the next turn of the loop moves on
        // to another.
        listed.name = m_command.GetDeviceName().GetString();
        listed.node = m_host.NodeName();
        listed.supported = m_entries.IsSupported(listed.drive) != FALSE;
        drives.push_back(listed);
    }
}

// Only reports and hands the code back; returning is up to the caller, which lets CheckOrUpdate
// report several devices in a row. Under --json the error goes to the normal output, in line with
// the other objects, and not to the error output.
int CRun::Fail(int code, const std::string& message)
{
    if (m_options.json) {
        m_host.Out(JsonObject({JsonMember("event", JsonString("error")),
                               JsonMember("exit", JsonNumber(static_cast<uint64_t>(code))),
                               JsonMember("message", JsonString(message))}) +
                   "\n");
    } else {
        m_host.Err("zvpupdate: " + message + "\n");
    }
    return code;
}

// Just one of the two arguments is used, so a caller has to give both. Wording that should also
// reach a JSON reader must be among the members, as the message member is after a download.
void CRun::Say(const std::string& text, const std::vector<std::string>& members)
{
    if (m_options.json)
        m_host.Out(JsonObject(members) + "\n");
    else
        m_host.Out(text + "\n");
}

// Text goes out drive by drive, while the JSON objects are collected and written at the end as one
// array, which is empty when there is no drive. Finding nothing is not a failure: the exit code is
// 0 either way.
int CRun::List()
{
    std::vector<Listed> drives;
    std::vector<std::string> access;
    Scan(drives, access);
    std::vector<std::string> objects;
    for (Listed& listed : drives) {
        const CDriveInfo& d = listed.drive;
        std::string text = listed.name;
        if (!listed.node.empty())
            text += " (" + listed.node + ")";
        text += "  " + Trim(d.GetVendor()) + " " + Trim(d.GetProduct()) + " " + Trim(d.GetRevision());
        std::vector<std::string> members = {
            JsonMember("device", JsonString(listed.name)),
            JsonMember("node", listed.node.empty() ? JsonNull() : JsonString(listed.node)),
            JsonMember("vendor", JsonString(Trim(d.GetVendor()))),
            JsonMember("product", JsonString(Trim(d.GetProduct()))),
            JsonMember("revision", JsonString(Trim(d.GetRevision()))),
            JsonMember("supported", JsonBool(listed.supported))};
        if (listed.supported) {
            // What the entry list offers this drive: the new revision and
            // the file name it looks for.
            m_entries.SelectDrive(d);
            // Neither this call nor the next takes a drive, so SelectDrive has to come before
            // them.
            const CString fileName = m_entries.GetFirstFileName();
            const CEntry* entry = m_entries.GetCurrentEntry();
            CUpdateTarget target;
            // Without a current entry the target keeps the version text it was constructed with.
            if (entry != nullptr)
                target.SetNewVersion(entry->m_strNewRevision);
            text += "  -> " + std::string(target.m_strNewVersion.GetString()) + " from " +
                    fileName.GetString();
            members.push_back(JsonMember("new_revision", JsonString(target.m_strNewVersion.GetString())));
            members.push_back(JsonMember("file", JsonString(fileName.GetString())));
        } else {
            text += "  not supported";
        }
        if (m_options.json)
            objects.push_back(JsonObject(members));
        else
            m_host.Out(text + "\n");
    }
    for (const std::string& line : access) {
        if (!m_options.json)
            m_host.Out(line + "\n");
    }
    if (m_options.json)
        m_host.Out(JsonObject({JsonMember("drives", JsonArray(objects))}) + "\n");
    else if (drives.empty() && access.empty())
        m_host.Out("no optical drive\n");
    return kExitDone;
}

// Anything but the spellings listed counts as no, and so do an empty line and the end of the
// input.
bool CRun::Confirm(const CUpdateTarget& target)
{
    m_host.Out(ProgramString(116, {target.m_strModel.GetString(), target.m_strNewVersion.GetString()}) +
               " [y/N] ");
    std::string answer;
    if (!m_host.ReadLine(answer))
        return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

int CRun::CheckOrUpdate(bool update)
{
    // Comes before the scan, so a run that could never be confirmed ends with exit code 2 before
    // any drive is asked anything.
    if (update && !m_options.yes && !m_host.InputIsTerminal())
        return Fail(kExitUsage, "no terminal to confirm on: run it with --yes");

    std::vector<Listed> drives;
    std::vector<std::string> access;
    Scan(drives, access);
    // These point into drives, which must not grow or be reordered from here on.
    std::vector<const Listed*> chosen;
    for (const Listed& listed : drives) {
        // A drive named with --device is taken even when unsupported, so that the refusal below
        // can say what it is. Without --device only supported drives count, and exactly one must
        // remain: two of them end in exit code 2 with both names listed.
        if (!m_options.device.empty()) {
            if (listed.name == m_options.device || listed.node == m_options.device)
                chosen.push_back(&listed);
        } else if (listed.supported) {
            chosen.push_back(&listed);
        }
    }
    CUpdateTarget target;
    if (chosen.empty()) {
        // Missing rights matter only when no drive could be chosen. All lines but the last are
        // reported in the loop and the last one by the return, so each device is named once and
        // the exit code is 3.
        if (!access.empty()) {
            for (size_t i = 0; i + 1 < access.size(); ++i)
                Fail(kExitNoAccess, access[i]);
            return Fail(kExitNoAccess, access.back());
        }
        if (!m_options.device.empty())
            return Fail(kExitRefused, m_options.device + ": no such optical drive");
        return Fail(kExitRefused, ProgramString(106, {target.m_strModel.GetString()}));
    }
    if (chosen.size() > 1) {
        std::string names;
        for (const Listed* listed : chosen)
            names += " " + listed->name;
        return Fail(kExitUsage, "several supported drives:" + names + "; name one with --device");
    }
    const Listed& drive = *chosen.front();
    target.SetModel(drive.drive.GetStdProduct());
    const std::string model = target.m_strModel.GetString();
    if (!drive.supported)
        return Fail(kExitRefused, Named(drive.name) + Trim(drive.drive.GetVendor()) + " " +
                                      Trim(drive.drive.GetProduct()) + " " +
                                      Trim(drive.drive.GetRevision()) + " is not supported");
    // The drive is this process's from here: a second updater is refused.
    m_command.SelectDevice(static_cast<uint32_t>(drive.drive.GetDeviceIndex()));
    // LockDrive claims the current drive, and the scan left its last device current, hence the
    // SelectDevice before it. Locking ahead of the firmware choice and the question means a second
    // updater is turned away before its user is asked to confirm.
    std::string why;
    if (!m_host.LockDrive(why))
        return Fail(kExitRefused, Named(drive.name) + why);

    CFirmwareChoice choice(&m_entries);
    const CFirmwareChoice::Result result = m_options.file.empty()
                                               ? choice.Choose(drive.drive)
                                               : choice.ChooseFile(drive.drive, m_options.file.c_str());
    // Only kReady leads on. String 113 takes the number of files first and the model second.
    switch (result) {
    case CFirmwareChoice::Result::kNoFile:
        return Fail(kExitRefused, ProgramString(112, {model}));
    case CFirmwareChoice::Result::kSeveralFiles:
        return Fail(kExitRefused, ProgramString(113, {std::to_string(choice.GetFileCount()), model}));
    case CFirmwareChoice::Result::kBroken:
        return Fail(kExitRefused, ProgramString(119));
    case CFirmwareChoice::Result::kReady:
        break;
    }
    // The version now comes from the chosen file, and has to be set before Confirm, which shows it
    // in the question.
    target.SetNewVersion(choice.GetRevision());
    if (update && !m_options.yes && !Confirm(target))
        return Fail(kExitRefused, ProgramString(108));

    // From the readiness test on, which locks the tray, a request to stop
    // waits until the tray is released again or the firmware is saved.
    m_host.HoldSignals();
    // Empty means ready. CheckReady can fail by returning false, by throwing sense data or by
    // throwing something else; all three are turned into text here, so that none of them skips
    // ReleaseSignals.
    std::string notReady;
    try {
        if (!choice.m_pUpdater->CheckReady())
            notReady = ProgramStringFirstLine(107, {model});
    } catch (const CCdCommandError& error) {
        notReady = "the drive refused the readiness test (sense " + SenseText(error) + "). " +
                   ProgramStringFirstLine(107, {model});
    } catch (...) {
        notReady = "the drive did not answer the readiness test. " + ProgramStringFirstLine(107, {model});
    }
    // Both outcomes of check end here, as does an update whose drive is not ready. Only an update
    // with a ready drive goes past this block, with the signals still held; Download releases
    // them.
    if (!notReady.empty() || !update) {
        int code = kExitRefused;
        if (notReady.empty()) {
            // Nothing will be written, so the tray that the readiness test locked is released, and
            // that before the signals are: a stop in between would leave it locked.
            choice.m_pUpdater->ReleaseMedium();
            const std::string ready =
                ProgramStringFirstLine(114, {model, target.m_strNewVersion.GetString()});
            Say(Named(drive.name) + ready,
                {JsonMember("event", JsonString("ready")), JsonMember("device", JsonString(drive.name)),
                 JsonMember("revision", JsonString(Trim(drive.drive.GetStdRevision()))),
                 JsonMember("new_revision", JsonString(target.m_strNewVersion.GetString())),
                 JsonMember("file", JsonString(choice.m_szFirmwareFile)),
                 JsonMember("message", JsonString(ready))});
            code = kExitDone;
        } else {
            Fail(kExitRefused, notReady);
        }
        // The held request is acted on last, once the result has been reported; 0 means there was
        // none.
        const int request = m_host.ReleaseSignals();
        if (request != 0)
            m_host.EndAsAsked(request);
        return code;
    }
    return Download(choice, drive, target);
}

int CRun::Download(CFirmwareChoice& choice, const Listed& drive, const CUpdateTarget& target)
{
    // --json decides before the terminal is looked at, so a bar never mixes with the objects.
    const ProgressStyle style = m_options.json         ? ProgressStyle::kJson
                                : m_host.OutputIsTerminal() ? ProgressStyle::kBar
                                                            : ProgressStyle::kTenths;
    CProgress progress(style, drive.name, [this](const std::string& t) { m_host.Out(t); },
                       [this] { return m_host.NowMicroseconds(); });
    // The observer is a local of this method, so it has to be taken off the updater again before
    // returning.
    choice.m_pUpdater->SetObserver(&progress);
    enum class Outcome { kUpdated, kBrokeOff, kDataRefused, kRefused };
    Outcome outcome = Outcome::kBrokeOff;
    CCdCommandError refusal;
    // The requests to stop are held since the readiness test.
    try {
        outcome = choice.m_pUpdater->Update() ? Outcome::kUpdated : Outcome::kBrokeOff;
    } catch (const CCdCommandError& error) {
        refusal = error;
        // Sense 5/26/00 is told apart as the drive refusing the data, and is reported with string
        // 109. Any other sense is put into string 110, for example as "sense 4/44/00".
        outcome = error.m_senseKey == 0x05 && error.m_asc == 0x26 && error.m_ascq == 0x00
                      ? Outcome::kDataRefused
                      : Outcome::kRefused;
    } catch (...) {
        outcome = Outcome::kBrokeOff;
    }
    // Whatever Update did, control arrives here, since every exception was turned into an outcome.
    // End then closes an open bar, so that the message below starts on a line of its own.
    const int request = m_host.ReleaseSignals();
    choice.m_pUpdater->SetObserver(nullptr);
    progress.End();
    const std::string model = target.m_strModel.GetString();
    int code = kExitDone;
    if (outcome == Outcome::kDataRefused) {
        code = Fail(kExitRefused, ProgramString(109, {model}));
    } else if (outcome == Outcome::kRefused) {
        code = Fail(kExitRefused, ProgramString(110, {"the drive refused it (sense " + SenseText(refusal) + ")"}));
    } else if (outcome == Outcome::kBrokeOff) {
        code = Fail(kExitRefused, ProgramString(110, {"the firmware could not be sent in full"}));
    } else {
        choice.m_pUpdater->Finish();
        const std::string done = ProgramStringFirstLine(111);
        Say(Named(drive.name) + done, {JsonMember("event", JsonString("done")),
                                       JsonMember("device", JsonString(drive.name)),
                                       JsonMember("message", JsonString(done))});
    }
    // Acted on after the result is shown but before Verify, so that a stop need not wait through
    // its tries.
    if (request != 0)
        m_host.EndAsAsked(request);
    // Runs only after a complete download, and cannot change the exit code: a drive that stays
    // silent or still reports its old revision leaves it at 0.
    if (code == kExitDone)
        Verify(drive, choice.GetRevision().GetString());
    return code;
}

// Asks the same device index again until it answers or the tries run out, then compares the
// revision with the one from the scan. The file's revision is not compared, only passed on as
// file_revision under --json; "effective" says just that the reported revision differs from the
// old one.
void CRun::Verify(const Listed& drive, const std::string& newRevision)
{
    const std::string old = Trim(drive.drive.GetStdRevision());
    CDriveInfo now;
    bool answered = false;
    for (int i = 0; i < kVerifyTries && !answered; ++i) {
        // The first try comes at once; a pause is made only after one that failed.
        if (i > 0)
            m_host.SleepMilliseconds(kVerifyPauseMs);
        answered = IdentifyDrive(m_command, drive.drive.GetDeviceIndex(), now);
    }
    // JSON readers get null as the new revision here, which sets this apart from a drive that
    // answered with its old one.
    if (!answered) {
        Say(Named(drive.name) + "does not answer yet; switch it off and on",
            {JsonMember("event", JsonString("verified")), JsonMember("device", JsonString(drive.name)),
             JsonMember("old", JsonString(old)), JsonMember("new", JsonNull())});
        return;
    }
    const std::string reported = Trim(now.GetStdRevision());
    std::string text = Named(drive.name) + old + " -> " + reported;
    if (reported == old)
        text = Named(drive.name) + "reports " + old + " until it is switched off and on";
    Say(text, {JsonMember("event", JsonString("verified")), JsonMember("device", JsonString(drive.name)),
               JsonMember("old", JsonString(old)), JsonMember("new", JsonString(reported)),
               JsonMember("file_revision", JsonString(newRevision)),
               JsonMember("effective", JsonBool(reported != old))});
}

}  // namespace

// --help and --version count only as the sole argument: "list --help" is a usage error with exit
// code 2.
int RunZvpUpdate(const std::vector<std::string>& args, CZvpUpdateHost& host)
{
    if (args.size() == 1 && args[0] == "--help") {
        host.Out(std::string(kUsage) + kHelp);
        return kExitDone;
    }
    if (args.size() == 1 && args[0] == "--version") {
        host.Out("zvpupdate " ZVP_VERSION "\n");
        return kExitDone;
    }
    Options options;
    const std::string wrong = ParseOptions(args, options);
    if (!wrong.empty()) {
        host.Err("zvpupdate: " + wrong + "\n" + kUsage);
        return kExitUsage;
    }
    std::FILE* log = nullptr;
    if (!options.log.empty()) {
        // Opened before the run starts, so a log that cannot be written ends the command before
        // any drive is touched. Mode "w" empties a file that is already there.
        log = std::fopen(options.log.c_str(), "w");
        if (log == nullptr) {
            host.Err("zvpupdate: cannot write the log " + options.log + "\n");
            return kExitRefused;
        }
    }
    int code = kExitDone;
    {
        // The inner block ends the run before the log is closed, because its logging transport
        // keeps the file pointer. ParseOptions lets three commands through, so whatever is not
        // list here is check or update.
        CRun run(options, host, log);
        code = options.command == "list" ? run.List() : run.CheckOrUpdate(options.command == "update");
    }
    if (log != nullptr)
        std::fclose(log);
    return code;
}
