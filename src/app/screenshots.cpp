#include "app/screenshots.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/delaytimeprompt.h"
#include "ui/dialogs/dependancydialog.h"
#include "ui/dialogs/notsavedprompt.h"
#include "ui/dialogs/portdialog.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/mainform.h"
#include "ui/pages/zonepage.h"
#include "ui/pagetable.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace krn::cli {

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool Save(QWidget& pWidget, const QString& pFile, std::ostream& pOut, std::ostream& pErr)
{
    Settle();
    const QPixmap picture = pWidget.grab();
    if (!picture.save(pFile, "PNG")) {
        pErr << "krntools gui: cannot write '" << PathFromQString(pFile) << "'\n";
        return false;
    }
    pOut << PathFromQString(pFile) << "\n";
    return true;
}

// Shows a dialog without running it, saves its picture and hides it again.
bool SaveDialog(QWidget& pDialog, const QString& pDir, std::ostream& pOut, std::ostream& pErr)
{
    pDialog.adjustSize();
    pDialog.show();
    const bool ok = Save(pDialog, QDir(pDir).filePath(QStringLiteral("dialog-%1.png").arg(pDialog.objectName())), pOut, pErr);
    pDialog.hide();
    return ok;
}

} // namespace

int RenderScreenshots(TMainForm& pForm, const std::string& pDir, std::ostream& pOut, std::ostream& pErr)
{
    const QString dir = QStringFromPath(pDir);
    if (!QDir().mkpath(dir)) {
        pErr << "krntools gui: cannot create the folder '" << pDir << "'\n";
        return kExitFailure;
    }
    pForm.show();
    Settle();

    bool ok = true;
    QTabWidget* pages = pForm.ConfigPages();
    for (const TPageInfo& info : PageTable()) {
        if (!pages->isTabVisible(info.Index))
            continue;
        pForm.SetActivePageIndex(info.Index);
        const QString name = QStringLiteral("%1-%2.png").arg(info.Index, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(info.ObjectName));
        ok = Save(pForm, QDir(dir).filePath(name), pOut, pErr) && ok;
    }
    pForm.SetActivePageIndex(kPageSiteConfig);

    TAboutBox& about = pForm.AboutBox();
    about.SetVersionText(QString::fromLatin1(TAboutBox::kVersionText));
    ok = SaveDialog(about, dir, pOut, pErr) && ok;

    TDlgSelCommPort ports(&pForm);
    ports.SetPorts(pForm.PortChoices(), pForm.PortName());
    ok = SaveDialog(ports, dir, pOut, pErr) && ok;

    TfrmStatus& status = pForm.StatusWindow();
    status.SetMaximum(253);
    status.SetPosition(40);
    status.SetText("Loading data for Loop 1 - Point 40");
    status.ShowStatus(true);
    ok = Save(status, QDir(dir).filePath(QStringLiteral("dialog-%1.png").arg(status.objectName())), pOut, pErr) && ok;
    status.HideStatus();

    TFormFileNotSaved prompt(&pForm);
    ok = SaveDialog(prompt, dir, pOut, pErr) && ok;

    // The zone page's dialogs, for a sample zone with day option "A" and night option "B".
    {
        auto sample = NewRoot<TSiteFile>();
        sample->New();
        TZone& zone = *sample->ZoneList()->GetZone(7);
        zone.SetDependancy(kDayDependancyKind, kDependancyA);
        zone.SetDependancy(kNightDependancyKind, kDependancyB);
        TfrmDependancy& dependancy = pForm.ZonePage()->DependancyDialog();
        dependancy.Fill(zone, 7);
        ok = SaveDialog(dependancy, dir, pOut, pErr) && ok;
        dependancy.Fill(*pForm.SiteFile().ZoneList()->GetZone(1), 1); // let go of the sample
    }
    TfrmDelay_Time_Prompt& delayPrompt = pForm.ZonePage()->DelayPrompt();
    delayPrompt.Fill(pForm.Max_OutputDelay());
    ok = SaveDialog(delayPrompt, dir, pOut, pErr) && ok;

    QMessageBox question(QMessageBox::Question, QApplication::applicationDisplayName(),
                         QStringLiteral("You are switching to Hochiki protocol. This will clear your current setup. "
                                        "Do you wish to continue?"),
                         QMessageBox::Yes | QMessageBox::No, &pForm);
    question.setObjectName(QStringLiteral("ProtocolQuestion"));
    ok = SaveDialog(question, dir, pOut, pErr) && ok;

    return ok ? kExitOK : kExitFailure;
}

} // namespace krn::cli
