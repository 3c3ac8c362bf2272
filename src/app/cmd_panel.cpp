/*
 * Implements "krntools panel load|save|diff" and hands "events" to RunPanelEvents. ParseOptions
 * fills TPanelOptions; RunPanel then loads the protocol catalogue and the document, builds a
 * console host for it, and runs a session on the port. Inside the session, a diff or a backed-up
 * save of everything first reads the whole panel into a separate copy document via LoadWholePanel.
 * A diff then prints the differences; a save goes through BackupAndAsk; only after that does
 * RunTransfer do the requested load or save. The variable code carries the result out of the
 * session callback, and a load writes its document at the end.
 */
#include "app/consolehost.h"
#include "app/paneltransferrun.h"
#include "app/platformcommands.h"

#include "comms/krnpanelcomms.h"
#include "comms/modeltransferhost.h"
#include "comms/panelcompare.h"
#include "comms/transfercontrol.h"
#include "framework/sigcfgfile.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextcodec.h"
#include "framework/sigtextfile.h"
#include "platform/panelbackups.h"
#include "site/protocolbuttonsfile.h"
#include "site/sitefile.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace krn::cli {

namespace {

// Not exit statuses (BackupAndAsk): the save goes on; the panel holds the document already.
constexpr int kExitContinue = -1;
// Ends the session without a transfer; RunPanel turns it into exit 0.
constexpr int kExitNothingToSave = -2;

const char* const kPanelUsage =
    "Usage: krntools panel load PORT -o FILE.krn [--panel N] [--section SECTION]\n"
    "       krntools panel save FILE.krn PORT [--panel N] [--section SECTION] [--yes] [--send-date] [--no-backup]\n"
    "       krntools panel diff FILE.krn PORT [--panel N] [--send-date]\n"
    "       krntools panel events PORT -o FILE.log [--clear] [--panel N]   (see krntools panel events --help)\n"
    "\n"
    "Loads the configuration of a KRN panel into a site document, or saves a site document to the panel,\n"
    "over a serial port, as the desktop tool's load and save buttons do.\n"
    "\n"
    "load  reads the panel into FILE.krn. When FILE.krn exists, the sections read replace those of the\n"
    "      document and everything else in it stays; otherwise a new document is written.\n"
    "save  writes FILE.krn into the panel; the file itself is not changed. Before a save of everything it\n"
    "      reads the whole panel and keeps what it held as a backup document in the folder \"panel backups\"\n"
    "      of the user's data folder (~/.local/share/Vesk/KRNTools/panel backups, the newest 50 kept),\n"
    "      prints the backup's path and what the save will change, counted per page, and asks to go on.\n"
    "      A panel that holds the document already is left as it is.\n"
    "diff  reads the whole panel (as load does) and lists what a save of FILE.krn would change in it, one\n"
    "      difference a line: page, place, item, the document's value and the panel's, separated by tabs.\n"
    "      FILE.krn is not changed. Exit status 0 when the panel holds the document, 1 when they differ,\n"
    "      2 on an error.\n"
    "\n"
    "PORT is a serial port by its name (ttyUSB0, COM3) or path (/dev/ttyUSB0, a pseudo-terminal such as\n"
    "/dev/pts/3), or \"sim\" for a virtual panel inside this program (a new panel of the document's\n"
    "protocol), or \"sim:FILE.krn\" for a virtual panel holding that site.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  (load) the document to write\n"
    "  --panel N          the panel to address, 1 to 8 (default: the document's panel number, 1 for a new one)\n"
    "  --section S        what to transfer: all (the default), loop1, loop2, names, zones, groups, sets, site,\n"
    "                     network or ce. A section goes on as its page's button does: a loop goes on with the\n"
    "                     device names, zones and groups are followed by the site settings (load) or by the\n"
    "                     phased delay, quiescent string and day/night settings (save)\n"
    "  --yes              answer Yes to the question before saving everything; without it the answer is No\n"
    "  --send-date        (save) send the maintenance date too (the \"Send To Panel?\" box beside it); the\n"
    "                     panel's clock is set when the document's CopyTime is set. (diff) compare the\n"
    "                     maintenance date too, as such a save would write it\n"
    "  --no-backup        (save) save everything without reading the panel first: no backup, no summary\n"
    "  --help             show this help and exit\n"
    "\n"
    "The status texts and the progress go to standard error (a progress bar on a terminal), and so does\n"
    "every message the transfer shows. The protocol button catalogue Protocol_Buttons.cfg beside the program\n"
    "gives the VANT protocol's availability and the output delay limit.\n"
    "\n"
    "Exit status: 0 when the transfer completed without an error, 1 when it failed (the message says why),\n"
    "2 when the command line was wrong.\n";

// A --section name and the page index its transfer uses.
struct TSection {
    const char* Name;
    int Page;
};

// The sections and the page whose buttons transfer them (-1: names, which no page transfers alone).
constexpr std::array<TSection, 10> kSections = {{
    {"all", kPageSiteConfig},
    {"loop1", kPageLoop1},
    {"loop2", kPageLoop2},
    {"names", -1},
    {"zones", kPageZoneConfig},
    {"groups", kPageGroupConfig},
    {"sets", kPageSetConfig},
    {"site", kPageSiteConfig},
    {"network", kPageNetworkConfig},
    {"ce", kPageCEConfig},
}};

// Save and Diff both false means load. File is the document to save or compare, or the one a load
// writes. An empty Panel means the document's own panel number.
struct TPanelOptions {
    bool Save = false;
    bool Diff = false;
    std::string Port;
    std::string File;
    std::optional<int> Panel;
    std::string Section = "all";
    bool Yes = false;
    bool SendDate = false;
    bool NoBackup = false;
};

// Reads the command line; false (with the message written) when it is wrong.
bool ParseOptions(const std::vector<std::string>& pArgs, TPanelOptions& o, bool& pHelp, std::ostream& pErr)
{
    // Reset so the caller can tell help from a parse.
    pHelp = false;
    std::vector<std::string> positional;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            // --help returns at once and ignores the arguments after it; an error in an argument
            // before it has already returned false.
            pHelp = true;
            return true;
        }
        if (arg == "--yes") {
            o.Yes = true;
            continue;
        }
        if (arg == "--send-date") {
            o.SendDate = true;
            continue;
        }
        if (arg == "--no-backup") {
            o.NoBackup = true;
            continue;
        }
        const char* name = nullptr;
        // IsOption matches "--panel 3" and "--panel=3"; "-o=FILE" is accepted here too.
        for (const char* n : {"-o", "--output", "--panel", "--section"})
            if (IsOption(arg, n))
                name = n;
        if (!name) {
            // A lone "-" becomes a positional argument.
            if (arg.size() > 1 && arg[0] == '-') {
                pErr << "krntools panel: unknown option '" << arg << "'\n";
                return false;
            }
            positional.push_back(arg);
            continue;
        }
        // A value taken from the next argument moves i past it.
        const std::optional<std::string> given = TakeOptionValue(pArgs, i, name);
        if (!given) {
            pErr << "krntools panel: " << name << " needs a value\n";
            return false;
        }
        const std::string& value = *given;
        const std::string option = name;
        if (option == "-o" || option == "--output") {
            output = value;
        } else if (option == "--panel") {
            const std::optional<int> panel = TryStrToInt(value);
            // TryStrToInt must succeed and give 1 to 8; "9", "0" and "x" are refused.
            if (!panel || *panel < 1 || *panel > 8) {
                pErr << "krntools panel: --panel is a number from 1 to 8\n";
                return false;
            }
            o.Panel = *panel;
        } else {
            bool known = false;
            // Only the names in kSections are accepted.
            for (const TSection& s : kSections)
                known = known || value == s.Name;
            if (!known) {
                pErr << "krntools panel: unknown section '" << value
                     << "' (all, loop1, loop2, names, zones, groups, sets, site, network or ce)\n";
                return false;
            }
            o.Section = value;
        }
    }
    // The first positional argument is the verb; options may stand before or after it.
    if (positional.empty() || (positional[0] != "load" && positional[0] != "save" && positional[0] != "diff")) {
        pErr << "krntools panel: say 'load', 'save' or 'diff'\n";
        return false;
    }
    o.Save = positional[0] == "save";
    o.Diff = positional[0] == "diff";
    // --no-backup is refused with load and diff.
    if (o.NoBackup && !o.Save) {
        pErr << "krntools panel: --no-backup belongs to save\n";
        return false;
    }
    if (o.Diff) {
        // A diff reads the whole panel, so it refuses -o, --yes and any section but "all".
        // --send-date is allowed and makes the comparison include the maintenance date.
        if (positional.size() != 3 || output || o.Yes || o.Section != "all") {
            pErr << "krntools panel: diff takes FILE.krn and PORT\n";
            return false;
        }
        o.File = positional[1];
        o.Port = positional[2];
    } else if (o.Save) {
        // For save the file is the source, so -o is refused.
        if (positional.size() != 3 || output) {
            pErr << "krntools panel: save takes FILE.krn and PORT\n";
            return false;
        }
        o.File = positional[1];
        o.Port = positional[2];
    } else {
        // A load needs exactly the port as a positional argument, plus a non-empty -o.
        if (positional.size() != 2 || !output || output->empty()) {
            pErr << "krntools panel: load takes PORT and -o FILE.krn\n";
            return false;
        }
        o.Port = positional[1];
        o.File = *output;
        // --no-backup has already been refused above for a load.
        if (o.Yes || o.SendDate) {
            pErr << "krntools panel: --yes and --send-date belong to save\n";
            return false;
        }
    }
    // Catches empty arguments such as "" given as the port or file.
    if (o.Port.empty() || o.File.empty()) {
        pErr << "krntools panel: a port or file name may not be empty\n";
        return false;
    }
    return true;
}

// Starts the transfer the options ask for on a control of its own and waits for its end; the outcome,
// or nothing when it did not start. Confirmed: the question before saving everything has been asked.
std::optional<TTransferOutcome> RunTransfer(TKRNPanelComms& Link, TModelTransferHost& Host, const TPanelOptions& o,
                                            bool Confirmed, const TTransferWait& Wait, std::string& Done)
{
    // Finds the section's page. "names" has -1, so the active page stays the site configuration.
    int page = kPageSiteConfig;
    for (const TSection& s : kSections)
        if (o.Section == s.Name)
            page = s.Page;
    Host.SetActivePageIndex(page < 0 ? kPageSiteConfig : page);
    std::optional<TTransferOutcome> outcome;
    TTransferControl control(Link, Host);
    // Records the outcome and the done text when the transfer ends. The outcome stays empty when
    // no end is reported, which RunPanel calls "nothing was transferred".
    control.SetOnTransferEnd([&](TTransferOutcome Outcome) {
        outcome = Outcome;
        Done = control.DoneText(Outcome);
    });
    // For "all", a save whose question BackupAndAsk has already asked goes straight to
    // SaveAllToPanel; otherwise the button's handler is used.
    if (o.Section == "all") {
        if (!o.Save)
            control.btnLoadAllFromPanelClick();
        else if (Confirmed)
            control.SaveAllToPanel();
        else
            control.btnSaveAllToPanelClick();
    } else if (o.Section == "names") {
        // The device names have no page of their own and use their own load and save calls.
        if (o.Save)
            control.SaveDeviceNames();
        else
            control.LoadDeviceNames();
    } else if (o.Save) {
        control.SaveToPanel(page);
    } else {
        control.LoadFromPanel(page);
    }
    // The callback holds control and outcome by reference, so the transfer must have ended when
    // Wait returns; control is destroyed on return.
    Wait(control);
    return outcome;
}

// Loads every section of the panel into Host's document, keeping every reply in Image.
std::optional<TTransferOutcome> LoadWholePanel(TKRNPanelComms& Link, TModelTransferHost& Host, TPanelImage& Image,
                                               const TTransferWait& Wait)
{
    Host.SetActivePageIndex(kPageSiteConfig);
    std::optional<TTransferOutcome> outcome;
    TTransferControl control(Link, Host);
    control.SetOnTransferEnd([&](TTransferOutcome Outcome) { outcome = Outcome; });
    // Every request and its reply packet go into Image; diff and backup compare this image.
    control.SetOnReply([&](const std::string& Request, const std::string& Packet) { Image.AddReply(Request, Packet); });
    control.btnLoadAllFromPanelClick();
    Wait(control);
    return outcome;
}

bool Completed(const std::optional<TTransferOutcome>& Outcome, const TConsoleHost& Host)
{
    // Completed only for toCompleted with no error shown by the host; an empty outcome is not
    // complete.
    return Outcome == TTransferOutcome::toCompleted && !Host.ErrorShown();
}

// diff: one line per difference, tab-separated: page, place, item, the document's value, the panel's.
int PrintDifferences(const TSiteFile& Site, const TTransferHost& Host, const TPanelImage& Panel,
                     const std::string& File, int PanelNumber, std::ostream& pOut, std::ostream& pErr)
{
    std::vector<TPanelDifference> differences;
    try {
        // A comparison that throws gives 2, diff's own failure code.
        differences = CompareWithPanel(Site, Host, Panel);
    } catch (const ESigError& e) {
        pErr << "krntools panel: " << SigCp1252ToUtf8(e.what()) << "\n";
        return kExitUsage;
    }
    for (const TPanelDifference& d : differences)
        pOut << PageName(d.Page) << "\t" << SigCp1252ToUtf8(d.Place) << "\t" << SigCp1252ToUtf8(d.Item) << "\t"
             << SigCp1252ToUtf8(d.DocumentValue) << "\t" << SigCp1252ToUtf8(d.PanelValue) << "\n";
    // The count goes to pErr so that pOut holds only difference lines, e.g. "1 difference between
    // a.krn and panel 1".
    pErr << "krntools panel: " << differences.size() << (differences.size() == 1 ? " difference" : " differences")
         << " between " << File << " and panel " << PanelNumber << std::endl;
    // 0 when the panel holds the document, 1 when they differ.
    return differences.empty() ? kExitOK : kExitFailure;
}

// Before a save of everything: writes what the panel held as a backup, prints its path and what the save
// will change, and asks to go on. kExitContinue when the save is to go on, else the exit status.
int BackupAndAsk(const TSiteFile& Site, TConsoleHost& Host, TSiteFile& Copy, const TPanelImage& Panel,
                 const TPanelOptions& o, int PanelNumber, std::ostream& pOut, std::ostream& pErr)
{
    try {
        // The panel image's replies are applied to Copy before it is written as the backup.
        ApplyUndecodedReplies(Panel, Copy);
        // The backup is written before the question, so it stays even when the answer is No.
        const std::string path =
            WritePanelBackup(Copy, DefaultPanelBackupFolder(), Host.CurrentDateTime(), o.Port, PanelNumber);
        pOut << "Backup of panel " << PanelNumber << ": " << path << std::endl;
        // Builds the image the save would send, using the panel's loops, and compares it with what
        // the panel sent; the change count is taken from these differences.
        const TPanelImage document = ImageOfSave(Site, Host, Panel.Loops());
        const std::vector<TPanelDifference> differences = ComparePanelImages(document, Panel, Site);
        if (differences.empty()) {
            pOut << "Panel " << PanelNumber << " holds " << o.File << " already: nothing was written." << std::endl;
            return kExitNothingToSave;
        }
        const std::string changes = "Saving changes " + ChangeCountText(differences) + ".";
        pOut << SigCp1252ToUtf8(changes) << std::endl;
        // The warning does not stop the save; the question still decides.
        if (const std::optional<std::string> warning = AnotherSiteWarning(document, Panel))
            pErr << "WARNING: " << SigCp1252ToUtf8(*warning) << std::endl;
        // Without --yes the host answers No, which ends with 1 and nothing saved.
        if (!Host.AskYesNo(TMessageKind::mkConfirmation,
                           "Save these changes into panel " + IntToStr(PanelNumber) + "?"))
            return kExitFailure;
    } catch (const ESigError& e) {
        // Any error while backing up or comparing stops the save with 1.
        pErr << "krntools panel: " << SigCp1252ToUtf8(e.what()) << "; nothing was saved" << std::endl;
        return kExitFailure;
    }
    return kExitContinue;
}

// The protocol button catalogue beside the program.
bool LoadCatalogue(TProtocolButtonsFile& Catalogue, std::ostream& pErr)
{
    // The program path is set from Qt only when it is still empty, so that the catalogue is found
    // beside the program. This needs the application object RunPanel makes first.
    if (TSigCfgFile::ProgramPath().empty())
        TSigCfgFile::SetProgramPath(QCoreApplication::applicationFilePath().toStdString());
    try {
        Catalogue.LoadInstalled();
    } catch (const ESigError& e) {
        pErr << "krntools panel: " << e.what() << "\n";
        return false;
    }
    return true;
}

} // namespace

int RunPanel(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    // "events" is parsed by its own command, before ParseOptions sees anything.
    if (!pArgs.empty() && pArgs[0] == "events")
        return RunPanelEvents({pArgs.begin() + 1, pArgs.end()}, pOut, pErr);
    TPanelOptions o;
    bool help = false;
    if (!ParseOptions(pArgs, o, help, pErr)) {
        // A wrong command line prints the usage to pErr and ends with 2.
        pErr << "\n" << kPanelUsage;
        return kExitUsage;
    }
    if (help) {
        pOut << kPanelUsage;
        return kExitOK;
    }

    // A load must be able to write its document: found out now, not after the whole transfer.
    if (!o.Save && !o.Diff) {
        // Only a load writes the file; save and diff leave it unchanged.
        if (const std::string reason = SigCheckWritable(o.File); !reason.empty()) {
            pErr << "krntools panel: " << reason << "; nothing was read from the panel\n";
            return kExitFailure;
        }
    }

    // An application object exists from here on; one made here is kept in ownApp and destroyed on
    // return. It must come before LoadCatalogue.
    const std::unique_ptr<QCoreApplication> ownApp = NewApplicationIfNone();
    // A comparison that cannot be made is an error of its own (2): 1 means the panel differs.
    const int failure = o.Diff ? kExitUsage : kExitFailure;

    TProtocolButtonsFile catalogue;
    // The failure code is 2 for diff and 1 otherwise.
    if (!LoadCatalogue(catalogue, pErr))
        return failure;

    // The document: the file to save or compare, or the file to load into (a new document when there is
    // none).
    auto site = NewRoot<TSiteFile>();
    // A load into a file that does not exist starts from this new document.
    site->New();
    std::error_code ec;
    // A load into an existing file reads it first, so the sections not loaded keep their values.
    // An error from exists counts as no file.
    if (o.Save || o.Diff || std::filesystem::exists(o.File, ec)) {
        if (!LoadDocument(*site, o.File, "panel", pErr))
            return failure;
    }

#ifndef Q_OS_WIN
    // Draws a progress bar only when pErr is the real standard error and that is a terminal.
    const bool bar = &pErr == &std::cerr && isatty(STDERR_FILENO);
#else
    const bool bar = false;
#endif
    // Builds a console host with the catalogue's settings and the send-date choice. It serves both
    // the document and the copy; the copy's host is given false for pYes.
    auto newHost = [&](TSiteFile& pSite, bool pYes) {
        auto host = std::make_unique<TConsoleHost>(pSite, pErr, bar, pYes, "--yes");
        host->SetVANT_Protocol_Available(catalogue.VANT_Protocol_Available());
        host->SetMax_OutputDelay(catalogue.Max_OutputDelay());
        host->SetSendMaintenanceDate(o.SendDate);
        return host;
    };
    const std::unique_ptr<TConsoleHost> host = newHost(*site, o.Yes);
    // --panel overrides the document's panel number; panelNumber is read afterwards from the host.
    if (o.Panel)
        host->SetPanelNumber(*o.Panel);
    const int panelNumber = host->PanelNumber();
    try {
        // Can throw; that ends with the failure code before any port is opened.
        host->RefreshControls(); // as opening a document does: the device name list from both loops
    } catch (const ESigError& e) {
        pErr << "krntools panel: " << SigCp1252ToUtf8(e.what()) << "\n";
        return failure;
    }

    // A comparison, and a save of everything with its backup, first read the whole panel into a copy.
    const bool readFirst = o.Diff || (o.Save && o.Section == "all" && !o.NoBackup);
    std::unique_ptr<TSiteFile> copy;
    std::unique_ptr<TConsoleHost> copyHost;
    if (readFirst) {
        copy = NewRoot<TSiteFile>();
        copy->New();
        // The copy gets the document's protocol and panel number, so the panel is read the way the
        // document would be saved.
        copy->SetSystemType(site->SystemType());
        copyHost = newHost(*copy, false);
        copyHost->SetPanelNumber(panelNumber);
    }

    int code = kExitOK;
    std::string done; // what the transfer did, on which port, in how long
    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    if (readFirst && o.Save) {
        // As in the window: the values a save would send are checked before the panel is read for
        // the backup; what stands in the way is printed and the port is not opened.
        TTransferControl check(link, *host);
        // When the document holds values a save may not send, the command fails before the port is
        // opened.
        if (!check.SaveAllAllowed())
            return failure;
    }
    // The callback runs inside the session and reports only through code and done, captured by
    // reference. ran is false when the session did not run.
    const bool ran = RunSessionOnPort(
        link, o.Port, panelNumber, site->SystemType(),
        [&](const TTransferWait& pWait) {
            bool confirmed = false;
            if (readFirst) {
                if (o.Save)
                    pErr << "krntools panel: reading panel " << panelNumber << " for a backup before the save"
                         << std::endl;
                TPanelImage panel;
                // Without the whole panel there is no backup or comparison, so nothing is saved
                // and the failure code is returned.
                if (!Completed(LoadWholePanel(link, *copyHost, panel, pWait), *copyHost)) {
                    pErr << "krntools panel: "
                         << (o.Save ? "the panel could not be read for its backup: nothing was saved (--no-backup "
                                      "saves without one)"
                                    : "the transfer did not complete")
                         << std::endl;
                    code = failure;
                    return;
                }
                // A diff returns its own status; a save gets kExitContinue, kExitNothingToSave or
                // a final status.
                code = o.Diff ? PrintDifferences(*site, *host, panel, o.File, panelNumber, pOut, pErr)
                              : BackupAndAsk(*site, *host, *copy, panel, o, panelNumber, pOut, pErr);
                // A diff never transfers after reading; a save stops here unless it is to go on.
                if (o.Diff || code != kExitContinue)
                    return;
                // Resets kExitContinue (-1) to success. confirmed tells RunTransfer that the
                // question has been asked.
                code = kExitOK;
                confirmed = true;
            }
            const std::optional<TTransferOutcome> outcome = RunTransfer(link, *host, o, confirmed, pWait, done);
            // No outcome means the transfer never reported its end.
            if (!outcome) {
                pErr << "krntools panel: nothing was transferred\n";
                code = failure;
            } else if (!Completed(outcome, *host)) {
                pErr << "krntools panel: the transfer did not complete\n";
                code = failure;
            }
        },
        pErr);
    if (!ran)
        return failure;
    // The panel already held the document: exit 0 with no done line.
    if (code == kExitNothingToSave)
        return kExitOK;
    // A diff ends with its own status, 0 or 1, even after a successful read.
    if (code != kExitOK || o.Diff)
        return code;
    // The loaded document is written only after a complete transfer; a save leaves the file
    // unchanged.
    if (!o.Save && !SaveDocument(*site, o.File, "panel", pErr))
        return kExitFailure;
    // The done line (what was transferred, on which port, in how long) is printed last, on success
    // only.
    pErr << "krntools panel: " << done << std::endl;
    return kExitOK;
}

} // namespace krn::cli
