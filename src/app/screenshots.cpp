#include "app/screenshots.h"

#include "platform/qstringconv.h"
#include "reports/frmprint.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/notsavedprompt.h"
#include "ui/dialogs/portdialog.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/mainform.h"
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

    QMessageBox question(QMessageBox::Question, QApplication::applicationDisplayName(),
                         QStringLiteral("You are switching to Hochiki protocol. This will clear your current setup. "
                                        "Do you wish to continue?"),
                         QMessageBox::Yes | QMessageBox::No, &pForm);
    question.setObjectName(QStringLiteral("ProtocolQuestion"));
    ok = SaveDialog(question, dir, pOut, pErr) && ok;

    // The print options and the preview of the report: fit to page, two pages, and with the grid.
    std::unique_ptr<QDialog> options = NewPrintOptionsForScreenshot(pForm.SiteFile());
    ok = SaveDialog(*options, dir, pOut, pErr) && ok;
    const struct {
        TZoomOption Zoom;
        bool Grid;
        const char* Suffix;
    } previews[] = {{TZoomOption::zoFitToPage, false, ""}, {TZoomOption::zoTwoPages, false, "-TwoPages"},
                    {TZoomOption::zoFitToPage, true, "-Grid"}};
    for (const auto& p : previews) {
        std::unique_ptr<QDialog> preview = NewPreviewForScreenshot(pForm.SiteFile(), p.Zoom, p.Grid);
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(1100, 800);
        preview->show();
        ok = Save(*preview, QDir(dir).filePath(QStringLiteral("dialog-%1%2.png").arg(preview->objectName(), QString::fromLatin1(p.Suffix))),
                  pOut, pErr) &&
             ok;
        preview->hide();
    }

    return ok ? kExitOK : kExitFailure;
}

} // namespace krn::cli
