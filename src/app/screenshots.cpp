/*
 * Renders the main form's pages and a series of dialogs, menus and a sheet of device pictures into
 * PNG files in one folder, writing each saved path to pOut and each failure to pErr.
 * RenderScreenshots is the entry point. It creates the folder, shows the form and captures every
 * page it shows. It then uses SaveKeyboardPictures and SaveDeviceDialogs, and fills and captures
 * the remaining dialogs itself. Save is the common last step: it lets pending events run, grabs
 * the widget and writes the file. Every result is folded into one flag, so a failed file does not
 * stop the rest, but it does make the exit code a failure.
 */
#include "app/screenshots.h"

#include "comms/modeltransferhost.h"
#include "comms/panelcompare.h"
#include "help/helpwindow.h"
#include "platform/applicationtitle.h"
#include "platform/qstringconv.h"
#include "reports/frmprint.h"
#include "site/devicepictures.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/choosedevice.h"
#include "ui/dialogs/comparewindow.h"
#include "ui/dialogs/delaytimeprompt.h"
#include "ui/dialogs/dependancydialog.h"
#include "ui/dialogs/deviceconfig.h"
#include "ui/dialogs/devicedialogs.h"
#include "ui/dialogs/devicename.h"
#include "ui/dialogs/ioconfig.h"
#include "ui/dialogs/notsavedprompt.h"
#include "ui/dialogs/portdialog.h"
#include "ui/dialogs/savechanges.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/loop/deviceselectionframe.h"
#include "ui/loop/frmloop.h"
#include "ui/mainform.h"
#include "ui/pages/looppage.h"
#include "ui/pages/loopsummarypage.h"
#include "ui/pages/zonepage.h"
#include "ui/pagetable.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace krn::cli {

namespace {

// Several rounds of event processing, so events posted while earlier ones are handled (layout,
// then repaint) also run before a grab.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Grabs the widget as it is painted now and writes it as PNG; answers false and reports the path
// on pErr when the file cannot be written.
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
    // The dialog is shown, not executed, so no modal loop blocks the capture; adjustSize first
    // gives it its preferred size rather than whatever size it last had.
    pDialog.adjustSize();
    pDialog.show();
    // The file name comes from the object name: a dialog named X is saved as dialog-X.png in pDir.
    const bool ok =
        Save(pDialog, QDir(pDir).filePath(QStringLiteral("dialog-%1.png").arg(pDialog.objectName())), pOut, pErr);
    pDialog.hide();
    return ok;
}

// Every picture of the picture lists on one sheet: a row per device list, then the palette, the
// drop-down pictures of each protocol and the group image list.
QImage PictureSheet(qreal pScale)
{
    // Each cell is 2 pixels wider than a picture on every side; place adds the same 2 to centre
    // the picture in its cell.
    const QSize cell = kDeviceImageSize + QSize(4, 4);
    // One column more than a device list, since the palette row puts the unknown-device picture in
    // column 0 and the palette pictures from column 1.
    const int columns = kDevicePictureCount + 1;
    // 6 device lists, 1 palette row, 3 protocol drop-down rows and 1 group row: 11 rows.
    const int rows = 6 + 1 + 3 + 1;
    // The pixel size is scaled while the device pixel ratio is set to the same scale, so drawing
    // stays in logical units. At scale 2 the image is twice as large per side, and the positions
    // passed to place do not change.
    QImage sheet(QSize(columns * cell.width(), rows * cell.height()) * pScale, QImage::Format_ARGB32);
    sheet.setDevicePixelRatio(pScale);
    sheet.fill(QColor(76, 175, 80));
    QPainter painter(&sheet);
    int row = 0;
    // Captures row by reference, so each call draws into whichever row the loops have reached.
    auto place = [&](int pColumn, const QPixmap& pPicture) {
        painter.drawPixmap(QPoint(pColumn * cell.width() + 2, row * cell.height() + 2), pPicture);
    };
    for (TDeviceImageList list : {TDeviceImageList::Device_Images_Apollo, TDeviceImageList::Device_Images_ApolloBS,
                                  TDeviceImageList::Device_Images_Hochiki, TDeviceImageList::Device_Images_HochikiBS,
                                  TDeviceImageList::Device_Images_VANT, TDeviceImageList::Device_Images_Plain}) {
        for (int i = 0; i < kDevicePictureCount; ++i)
            place(i, DeviceImage(list, i, pScale));
        ++row;
    }
    place(0, Device_Image_Unknown(pScale));
    for (int i = 0; i < kPalettePictureCount; ++i)
        place(i + 1, PaletteImage(TSystemType::stApolloLoop, i, pScale));
    ++row;
    for (TSystemType protocol : {TSystemType::stApolloLoop, TSystemType::stHochikiLoop, TSystemType::stVANTLoop}) {
        for (int i = 0; i < kDevicePictureCount; ++i)
            place(i, DropDownImage(protocol, i, pScale));
        ++row;
    }
    for (int i = 0; i < kGroupImageCount; ++i)
        place(i, GroupImage(i, kGroupImageSize, pScale));
    return sheet;
}

// The device dialogs, filled with sample devices of a site of their own (the document is not touched),
// the device name list and the device choice of the document's loop 1, and a palette menu.
bool SaveDeviceDialogs(TMainForm& pForm, const QString& pDir, std::ostream& pOut, std::ostream& pErr)
{
    // The sample devices go into a site created here, so the document's loops keep their contents.
    auto sample = NewRoot<TSiteFile>();
    sample->New();
    sample->ZoneList()->GetZone(2)->SetName("Reception");
    TZYLLoop& loop = *sample->ZYLLoop1();
    // Zone, name and sounder are set after SetDefaults, so whatever SetDefaults applies cannot
    // replace them.
    loop.GetDevice(5)->SetDevType(20);
    loop.SetDefaults(5);
    loop.GetDevice(5)->SetZone(2);
    loop.GetDevice(5)->SetName("Reception");
    loop.SetBaseSounder(5, 2);
    loop.GetDevice(3)->SetDevType(8);
    loop.SetDefaults(3);
    loop.GetDevice(3)->SetName("Door release");

    bool ok = true;
    TDeviceDialogs& dialogs = pForm.DeviceDialogs();
    TDeviceConfig& config = dialogs.DeviceConfig();
    config.SetLoop(&loop);
    config.SetDevIndex(5);
    config.Open();
    // Save or SaveDialog is called before the && so it still runs after an earlier failure; ok
    // only collects the results.
    ok = SaveDialog(config, pDir, pOut, pErr) && ok;
    // Detaching after the picture keeps the dialog from holding the sample site's loop.
    config.SetLoop(nullptr);
    TIOConfig& io = dialogs.IOConfig();
    io.SetLoop(&loop);
    io.SetDevIndex(3);
    ok = SaveDialog(io, pDir, pOut, pErr) && ok;
    io.SetLoop(nullptr);

    // Rebuilt from the document before the name list opens, so the list shows the document's
    // devices, not the sample's.
    pForm.RebuildDeviceNames();
    TfrmDeviceName& names = dialogs.DeviceName();
    names.Open();
    ok = SaveDialog(names, pDir, pOut, pErr) && ok;
    TfrmChoose_Device& choose = dialogs.ChooseDeviceDialog();
    choose.SetLoop(pForm.SiteFile().ZYLLoop1());
    choose.Open();
    // Shown directly instead of through SaveDialog, so it keeps its own size, with no adjustSize.
    choose.show();
    ok = Save(choose, QDir(pDir).filePath(QStringLiteral("dialog-%1.png").arg(choose.objectName())), pOut, pErr) && ok;
    choose.hide();

    // The palette sits on the loop summary page; the page must be active and settled so the button
    // has a real position for mapToGlobal.
    pForm.SetActivePageIndex(kPageLoopSummary);
    Settle();
    TDevice_Selection_Frame& palette = *pForm.LoopSummaryPage()->Device_Selection_Frame1();
    QToolButton& button = *palette.ToolButton(6);
    QMenu& menu = *palette.PopupMenu(6);
    // Pops the menu up just below the button's bottom-left corner, as a click would.
    menu.popup(button.mapToGlobal(QPoint(0, button.height())));
    ok = Save(menu, QDir(pDir).filePath(QStringLiteral("menu-%1.png").arg(menu.objectName())), pOut, pErr) && ok;
    menu.hide();

    const QString sheet = QDir(pDir).filePath(QStringLiteral("pictures.png"));
    // The sheet is drawn at the application's device pixel ratio. A write failure here returns
    // false at once, though every earlier file has already been written.
    if (!PictureSheet(qApp->devicePixelRatio()).save(sheet, "PNG")) {
        pErr << "krntools gui: cannot write '" << PathFromQString(sheet) << "'\n";
        return false;
    }
    pOut << PathFromQString(sheet) << "\n";
    return ok;
}

// The loop page from the keyboard: the grid's current cell (address 23), and the drop-down of the first
// palette button opened with F4.
bool SaveKeyboardPictures(TMainForm& pForm, const QString& pDir, std::ostream& pOut, std::ostream& pErr)
{
    pForm.SetActivePageIndex(kPageLoop1);
    // Activating the form lets the focus changes below take effect as keyboard focus.
    pForm.activateWindow();
    Settle();
    TfrmLoop& view = *pForm.LoopPage(1)->LoopView();
    view.dwgLoop()->setFocus(Qt::TabFocusReason);
    // Address 23 becomes both the current cell and the pointed-at cell before the whole form is
    // captured.
    view.SetCurrentCell(23);
    view.PointAt(23);
    bool ok = Save(pForm, QDir(pDir).filePath(QStringLiteral("01-tabLoop1-current-cell.png")), pOut, pErr);

    QToolButton& button = *view.Device_Selection_Frame1()->ToolButton(1);
    button.setFocus(Qt::TabFocusReason);
    Settle();
    bool opened = false;
    // The timer is queued before F4 is sent. If the key opens a menu with its own event loop, the
    // timer fires inside that loop, saves the active popup and closes it, and only then does
    // sendEvent return. If no popup is active, opened stays false and the check below reports it.
    QTimer::singleShot(0, &pForm, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            const QString file = QStringLiteral("menu-%1-F4.png").arg(menu->objectName());
            ok = Save(*menu, QDir(pDir).filePath(file), pOut, pErr) && ok;
            menu->close();
        }
    });
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // sendEvent delivers the key synchronously to the focused palette button.
    QApplication::sendEvent(&button, &f4);
    if (!opened) {
        pErr << "krntools gui: the palette's drop-down did not open with F4\n";
        ok = false;
    }
    return ok;
}

} // namespace

int RenderScreenshots(TMainForm& pForm, const std::string& pDir, std::ostream& pOut, std::ostream& pErr)
{
    const QString dir = QStringFromPath(pDir);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        pErr << "krntools gui: cannot create the folder '" << pDir << "'\n";
        return kExitFailure;
    }
    pForm.show();
    Settle();

    bool ok = true;
    for (const TPageInfo& info : PageTable()) {
        // Pages the form hides get no file, so numbers in the file names can have gaps.
        if (!pForm.PageShown(info.Index))
            continue;
        pForm.SetActivePageIndex(info.Index);
        // The page index is zero-padded to two digits: index 7 gives "07-<ObjectName>.png".
        const QString name = QStringLiteral("%1-%2.png")
                                 .arg(info.Index, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(info.ObjectName));
        ok = Save(pForm, QDir(dir).filePath(name), pOut, pErr) && ok;
    }
    ok = SaveKeyboardPictures(pForm, dir, pOut, pErr) && ok;
    // The keyboard pictures leave the loop page active; the form goes back to the site
    // configuration page for the dialogs that follow.
    pForm.SetActivePageIndex(kPageSiteConfig);

    TAboutBox& about = pForm.AboutBox();
    about.SetVersionText(QString::fromLatin1(TAboutBox::kVersionText));
    ok = SaveDialog(about, dir, pOut, pErr) && ok;

    ok = SaveDeviceDialogs(pForm, dir, pOut, pErr) && ok;

    // The help window at the topic F1 shows on the Zone Config page.
    pForm.Manual().ShowContext(PageTable()[kPageZoneConfig].HelpContext, &pForm);
    // Window() may be null when the help did not open; then there is no help picture and no
    // failure.
    if (THelpWindow* help = pForm.Manual().Window()) {
        ok = Save(*help, QDir(dir).filePath(QStringLiteral("help-HelpWindow.png")), pOut, pErr) && ok;
        help->close();
    }

    TDlgSelCommPort ports(&pForm);
    ports.SetPorts(pForm.PortChoices(), pForm.PortName());
    ok = SaveDialog(ports, dir, pOut, pErr) && ok;

    TfrmStatus& status = pForm.StatusWindow();
    // A progress of 40 out of 253 with its text, shown through ShowStatus and HideStatus rather
    // than SaveDialog.
    status.SetMaximum(253);
    status.SetPosition(40);
    status.SetText("Loading data for Loop 1 - Point 40");
    status.ShowStatus(true);
    ok = Save(status, QDir(dir).filePath(QStringLiteral("dialog-%1.png").arg(status.objectName())), pOut, pErr) && ok;
    status.HideStatus();

    TFormFileNotSaved prompt(&pForm);
    ok = SaveDialog(prompt, dir, pOut, pErr) && ok;

    // What a save of the document would change in a new panel of another site: the compare window and
    // the question before a save of everything, its list of changes shown.
    {
        TSiteFile& document = pForm.SiteFile();
        // The controls are refreshed before ImageOfSave reads the site through the host; the other
        // site's host gets the same treatment below.
        TModelTransferHost host(document);
        host.RefreshControls();
        auto other = NewRoot<TSiteFile>();
        other->New();
        // The other site takes the document's system type, so the two panel images are compared as
        // the same kind of panel.
        other->SetSystemType(document.SystemType());
        other->SetQuiescentString("Riverside Depot");
        for (int z = 1; z <= 8; ++z)
            other->ZoneList()->GetZone(z)->SetName("Room " + std::to_string(z));
        TModelTransferHost otherHost(*other);
        otherHost.RefreshControls();
        const TPanelImage saved = ImageOfSave(document, host, 2);
        const TPanelImage held = ImageOfSave(*other, otherHost, 2);
        TSaveQuestion question;
        question.Differences = ComparePanelImages(saved, held, document);
        question.Changes = "Saving changes " + ChangeCountText(question.Differences) + ".";
        // An empty string when the images give no warning.
        question.Warning = AnotherSiteWarning(saved, held).value_or(std::string());
        question.BackupPath = "/home/engineer/.local/share/Vesk/KRNTools/panel backups/2026-12-13 08-30-05 ttyUSB0 "
                              "panel 1.krn";
        TfrmCompare& compare = pForm.CompareWindow();
        compare.SetDifferences(question.Differences, 1);
        compare.show();
        ok = Save(compare, QDir(dir).filePath(QStringLiteral("dialog-frmCompare.png")), pOut, pErr) && ok;
        compare.hide();
        TfrmSaveChanges changes(question, &pForm);
        // The changes button is checked before the picture so the dialog shows its list of changes
        // open.
        changes.findChild<QPushButton*>(QStringLiteral("btnShowChanges"))->setChecked(true);
        ok = SaveDialog(changes, dir, pOut, pErr) && ok;
    }

    // The zone page's dialogs, for a sample zone with day option "A" and night option "B".
    {
        auto sample = NewRoot<TSiteFile>();
        sample->New();
        // Zone 7 of a separate sample site carries the day and night options, so the document's
        // zones are not altered.
        TZone& zone = *sample->ZoneList()->GetZone(7);
        zone.SetDependancy(kDayDependancyKind, kDependancyA);
        zone.SetDependancy(kNightDependancyKind, kDependancyB);
        TfrmDependancy& dependancy = pForm.ZonePage()->DependancyDialog();
        dependancy.Fill(zone, 7);
        ok = SaveDialog(dependancy, dir, pOut, pErr) && ok;
        dependancy.Fill(*pForm.SiteFile().ZoneList()->GetZone(1), 1); // let go of the sample
    }
    TfrmDelay_Time_Prompt& delayPrompt = pForm.ZonePage()->DelayPrompt();
    // The prompt is filled with the form's largest output delay.
    delayPrompt.Fill(pForm.Max_OutputDelay());
    ok = SaveDialog(delayPrompt, dir, pOut, pErr) && ok;

    QMessageBox question(QMessageBox::Question, ApplicationTitle(),
                         QStringLiteral("You are switching to Hochiki protocol. This will clear your current setup. "
                                        "Do you wish to continue?"),
                         QMessageBox::Yes | QMessageBox::No, &pForm);
    // Without an object name the file would be saved as dialog-.png; with it, the file is
    // dialog-ProtocolQuestion.png.
    question.setObjectName(QStringLiteral("ProtocolQuestion"));
    ok = SaveDialog(question, dir, pOut, pErr) && ok;

    // The print options and the preview of the report: fit to page, two pages, and with the grid.
    std::unique_ptr<QDialog> options = NewPrintOptionsForScreenshot(pForm.SiteFile());
    ok = SaveDialog(*options, dir, pOut, pErr) && ok;
    const struct {
        TZoomOption Zoom;
        bool Grid;
        const char* Suffix;
    } previews[] = {{TZoomOption::zoFitToPage, false, ""},
                    {TZoomOption::zoTwoPages, false, "-TwoPages"},
                    {TZoomOption::zoFitToPage, true, "-Grid"}};
    // One preview per entry, each saved under its object name plus the suffix, for example
    // dialog-<name>-TwoPages.png.
    for (const auto& p : previews) {
        std::unique_ptr<QDialog> preview = NewPreviewForScreenshot(pForm.SiteFile(), p.Zoom, p.Grid);
        // The window state is cleared before the resize, so every preview is captured at 1100 by
        // 800 even if it opens maximised.
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(1100, 800);
        preview->show();
        ok = Save(*preview,
                  QDir(dir).filePath(
                      QStringLiteral("dialog-%1%2.png").arg(preview->objectName(), QString::fromLatin1(p.Suffix))),
                  pOut, pErr) &&
             ok;
        preview->hide();
    }

    // Any failed file, or the missing F4 menu, turns the whole run into kExitFailure.
    return ok ? kExitOK : kExitFailure;
}

} // namespace krn::cli
