/*
 * Builds the language page: a three-column grid of the panel text table and the fields of the
 * serial-number file, with buttons wired to the table, the file and the window's handlers. Upload
 * and download run handlers the window sets. Load and save go through the file dialogs into
 * fTable, and a click in the translated column opens the translation dialog for that row.
 * RefreshPage redraws the grid from fTable, and ShowSerialNumber redraws the serial fields from
 * fSerial. fSerialRead records whether the file was read, and IncSerialNo reads it first when it
 * was not.
 */
#include "ui/pages/languagepage.h"

#include "framework/sigdatetime.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "ui/dialogs/translatedialog.h"
#include "ui/pagecontext.h"
#include "ui/uidialogs.h"
#include "widgets/sigspinedit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace krn {

namespace {

// Creates a push button owned by pParent and sets the object name that tells it apart from the
// page's other widgets.
QPushButton* NewButton(const QString& pText, const QString& pName, QWidget* pParent)
{
    auto* button = new QPushButton(pText, pParent);
    button->setObjectName(pName);
    return button;
}

} // namespace

TLanguagePage::TLanguagePage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    // The grid starts with no rows, and RefreshPage sizes it to the table. With NoEditTriggers set
    // below, the translated column changes only through the translation dialog, never by typing
    // into a cell.
    fGrid = new QTableWidget(0, 3, this);
    fGrid->setObjectName(QStringLiteral("sgrdTexts"));
    fGrid->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("Original Text"), QStringLiteral("Translated Text")});
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    fGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    fGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setAccessibleName(QStringLiteral("Panel texts"));
    // Only column 2, the translated text, reacts to a click; TranslateRow itself drops row numbers
    // outside the table.
    connect(fGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 2)
            TranslateRow(row);
    });

    // The start index is held to 0..65535 and is read only through TextStartIndex; nothing on this
    // page acts on it.
    fStartIndex = new TSigSpinEdit(this);
    fStartIndex->setObjectName(QStringLiteral("spnTextStart"));
    fStartIndex->SetMinValue(0);
    fStartIndex->SetMaxValue(65535);
    fStartIndex->SetValue(0);
    auto* startLabel = new QLabel(QStringLiteral("Text start index"), this);
    startLabel->setBuddy(fStartIndex);

    auto* upload = NewButton(QStringLiteral("Upload Texts"), QStringLiteral("ReadFlashBtn"), this);
    auto* download = NewButton(QStringLiteral("Download Texts"), QStringLiteral("WriteStrings"), this);
    auto* load = NewButton(QStringLiteral("Load Texts"), QStringLiteral("LoadTextsBtn"), this);
    auto* save = NewButton(QStringLiteral("Save Texts"), QStringLiteral("SaveTextsBtn"), this);
    // With no handler set through SetOnUploadTexts or SetOnDownloadTexts, the click does nothing.
    connect(upload, &QPushButton::clicked, this, [this] {
        if (fOnUpload)
            fOnUpload();
    });
    connect(download, &QPushButton::clicked, this, [this] {
        if (fOnDownload)
            fOnDownload();
    });
    connect(load, &QPushButton::clicked, this, &TLanguagePage::LoadTexts);
    connect(save, &QPushButton::clicked, this, &TLanguagePage::SaveTexts);

    auto* texts = new QHBoxLayout;
    texts->addWidget(startLabel);
    texts->addWidget(fStartIndex);
    texts->addStretch(1);
    for (QPushButton* b : {upload, download, load, save})
        texts->addWidget(b);

    // The serial-number counter.
    auto* serial = new QGroupBox(QStringLiteral("Serial Numbers"), this);
    // Every serial field is read-only: they only mirror fSerial, and ShowSerialNumber rewrites all
    // of them after each read or increment.
    fSerialMemo = new QPlainTextEdit(serial);
    fSerialMemo->setObjectName(QStringLiteral("memSerial"));
    fSerialMemo->setReadOnly(true);
    fSerialMemo->setAccessibleName(QStringLiteral("Serial.txt"));
    fSerialDate = new QLineEdit(serial);
    fSerialDate->setObjectName(QStringLiteral("txtSerialDate"));
    fSerialDate->setReadOnly(true);
    fSerialText = new QLineEdit(serial);
    fSerialText->setObjectName(QStringLiteral("txtSerialNumber"));
    fSerialText->setReadOnly(true);
    fSerialNumber = new TSigSpinEdit(serial);
    fSerialNumber->setObjectName(QStringLiteral("SpinEdit2"));
    fSerialNumber->SetReadOnly(true);
    auto* bytes = new QHBoxLayout;
    // The names run from SerialNo3 down to SerialNo0, so fSerialBytes[0] is SerialNo3, and
    // ShowSerialNumber writes Bytes()[i] into fSerialBytes[i] in that same order.
    const std::array<const char*, 4> byteNames = {"SerialNo3", "SerialNo2", "SerialNo1", "SerialNo0"};
    for (std::size_t i = 0; i < fSerialBytes.size(); ++i) {
        fSerialBytes[i] = new TSigSpinEdit(serial);
        fSerialBytes[i]->setObjectName(QString::fromLatin1(byteNames[i]));
        fSerialBytes[i]->setAccessibleName(QString::fromLatin1(byteNames[i]));
        fSerialBytes[i]->SetReadOnly(true);
        bytes->addWidget(fSerialBytes[i]);
    }
    auto* inc = NewButton(QStringLiteral("Inc SerialNo"), QStringLiteral("IncSerialNoBtn"), serial);
    connect(inc, &QPushButton::clicked, this, &TLanguagePage::IncSerialNo);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date"), fSerialDate);
    form->addRow(QStringLiteral("Number"), fSerialText);
    form->addRow(QStringLiteral("Serial number"), fSerialNumber);
    form->addRow(QStringLiteral("Bytes"), bytes);
    form->addRow(inc);
    auto* serialLayout = new QHBoxLayout(serial);
    serialLayout->addWidget(fSerialMemo, 1);
    serialLayout->addLayout(form);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addWidget(fGrid, 1);
    layout->addWidget(serial);
    // Fills the grid once from the table; the serial fields are left as built until
    // ShowSerialNumber first runs.
    RefreshPage();
}

int TLanguagePage::TextStartIndex() const
{
    return fStartIndex->Value();
}

void TLanguagePage::RefreshPage()
{
    // The guard keeps the page in its filling state while every cell is replaced.
    TFillGuard fill(*this);
    // Each row gets three new items. The number column shows TPanelTextTable::RowNumber(i), not
    // the grid index i.
    fGrid->setRowCount(fTable.RowCount());
    for (int i = 0; i < fTable.RowCount(); ++i) {
        const TPanelTextTable::TRow& row = fTable.Row(i);
        fGrid->setItem(i, 0, new QTableWidgetItem(QString::number(TPanelTextTable::RowNumber(i))));
        fGrid->setItem(i, 1, new QTableWidgetItem(ToQString(row.Original)));
        fGrid->setItem(i, 2, new QTableWidgetItem(ToQString(row.Translated)));
    }
}

void TLanguagePage::TranslateRow(int pRow)
{
    // A row of -1 or past the table's end is ignored.
    if (pRow < 0 || pRow >= fTable.RowCount())
        return;
    TfrmTranslate dialog(this);
    const QString text = ToQString(fTable.Row(pRow).Translated);
    // The dialog opens with the current translation as both of its texts.
    dialog.SetTexts(text, text);
    dialog.exec();
    // The dialog's text is stored in the table and the grid is redrawn, so the new translation
    // shows at once.
    fTable.SetTranslated(pRow, FromQString(dialog.Translated()));
    RefreshPage();
}

void TLanguagePage::LoadTexts()
{
    TSigFileChoice choice;
    choice.Filter = kTextFilter;
    choice.DefaultExt = "TXT";
    // A failed load shows the table's error text but still redraws the grid with whatever the
    // table holds afterwards.
    if (Context().Dialogs().ExecuteOpen(choice)) {
        std::string error;
        if (!fTable.LoadFromFile(choice.FileName, error))
            Context().Dialogs().ShowMessage(TMessageKind::mkError, error);
        RefreshPage();
    }
    // Every load of texts, also a cancelled one, issues the next serial number.
    if (ReadSerialNumber())
        IncSerialNo();
}

void TLanguagePage::SaveTexts()
{
    TSigFileChoice choice;
    choice.Filter = kTextFilter;
    choice.DefaultExt = "TXT";
    // A cancelled save dialog writes nothing; a failed write shows the message SaveToFile
    // returned.
    if (!Context().Dialogs().ExecuteSave(choice))
        return;
    std::string error;
    if (!fTable.SaveToFile(choice.FileName, error))
        Context().Dialogs().ShowMessage(TMessageKind::mkError, error);
}

bool TLanguagePage::ReadSerialNumber()
{
    // Reads the file, and on an ESigError shows it and clears fSerialRead. The fields are redrawn
    // in both cases, and the new value of fSerialRead is returned.
    try {
        fSerial.Read();
        fSerialRead = true;
    } catch (const ESigError& e) {
        fSerialRead = false;
        Context().Dialogs().ShowMessage(TMessageKind::mkError, e.what());
    }
    ShowSerialNumber();
    return fSerialRead;
}

void TLanguagePage::IncSerialNo()
{
    // A number is only issued after the last one was read: issuing from nothing would repeat numbers.
    if (!fSerialRead && !ReadSerialNumber())
        return;
    try {
        // The new number is stamped with today's date. A failure is shown, yet the fields are
        // still redrawn from whatever state fSerial is in.
        fSerial.Increment(SigToday());
    } catch (const ESigError& e) {
        Context().Dialogs().ShowMessage(TMessageKind::mkError, e.what());
    }
    ShowSerialNumber();
}

void TLanguagePage::ShowSerialNumber()
{
    // The memo holds the file's lines joined by newlines. The number is shown both as text and in
    // the spin edit (cast to int), and its four bytes go into the byte fields.
    QStringList lines;
    for (const std::string& line : fSerial.Lines())
        lines << ToQString(line);
    fSerialMemo->setPlainText(lines.join(u'\n'));
    fSerialDate->setText(ToQString(fSerial.Date()));
    fSerialText->setText(QString::number(fSerial.Number()));
    fSerialNumber->SetValue(static_cast<int>(fSerial.Number()));
    const std::array<int, 4> bytes = fSerial.Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        fSerialBytes[i]->SetValue(bytes[i]);
}

} // namespace krn
