#include "app/filetoolsdlg.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScopedValueRollback>

#include "app/appicon.h"
#include "app/controltemplate.h"
#include "app/dialogpage.h"
#include "app/dialogunits.h"
#include "app/searchinprogress.h"
#include "app/textconvert.h"
#include "app/textfit.h"
#include "app/tooltips.h"
#include "app/version.h"
#include "sortmerge/filesort.h"
#include "sortmerge/merge.h"
#include "sortmerge/mergeoptions.h"
#include "textio/specialfiles.h"
#include "texttools/anagrams.h"
#include "texttools/diacritics.h"
#include "texttools/firstwordgroups.h"
#include "texttools/lettersort.h"
#include "texttools/preview.h"
#include "texttools/split.h"

namespace ft {

// Which handler a control's click runs.
const CFileToolsDlg::MessageEntry CFileToolsDlg::kClicked[] = {
    {IDC_BROWSE_INPUT_FILE, &CFileToolsDlg::OnBrowseInputFile},
    {IDC_BROWSE_OUTPUT_FILE, &CFileToolsDlg::OnBrowseOutputFile},
    {IDC_SORT, &CFileToolsDlg::OnSort},
    {IDC_DESCENDING, &CFileToolsDlg::OnDescending},
    {IDC_ASCENDING, &CFileToolsDlg::OnAscending},
    {IDC_BROWSE_FILE_A, &CFileToolsDlg::OnBrowseFileA},
    {IDC_BROWSE_FILE_B, &CFileToolsDlg::OnBrowseFileB},
    {IDC_BROWSE_FILE_C, &CFileToolsDlg::OnBrowseFileC},
    {IDC_MERGE, &CFileToolsDlg::OnMerge},
    {IDC_MERGE_CODE1, &CFileToolsDlg::OnMergeCode1},
    {IDC_MERGE_CODE2, &CFileToolsDlg::OnMergeCode2},
    {IDC_MERGE_CODE3, &CFileToolsDlg::OnMergeCode3},
    {IDC_MERGE_CODE4, &CFileToolsDlg::OnMergeCode4},
    {IDC_MERGE_CODE5, &CFileToolsDlg::OnMergeCode5},
    {IDC_SKIP_EQUAL_RECORDS, &CFileToolsDlg::OnSkipEqualRecords},
    {IDC_SHOW_EQUAL, &CFileToolsDlg::OnShowEqual},
    {IDC_COPY_REPORT, &CFileToolsDlg::OnCopyReport},
    {IDC_SKIP_EQUAL_KEYS, &CFileToolsDlg::OnSkipEqualKeys},
    {IDC_SPLIT, &CFileToolsDlg::OnSplit},
    {IDC_CHAR_FREQUENCY, &CFileToolsDlg::OnCharFrequency},
    {IDC_DIACRITICS, &CFileToolsDlg::OnDiacritics},
    {IDC_FIRST_PART, &CFileToolsDlg::OnFirstPart},
    {IDC_LETTER_SORT, &CFileToolsDlg::OnLetterSort},
    {IDC_ANAGRAM, &CFileToolsDlg::OnAnagram},
    {IDC_LETTER_COMBINATION, &CFileToolsDlg::OnLetterCombination},
};

// Which handler runs when an edit field loses the focus.
const CFileToolsDlg::MessageEntry CFileToolsDlg::kKillFocus[] = {
    {IDC_KEY_POSITIONS, &CFileToolsDlg::OnKillFocusKeyPositions},
    {IDC_FILE_A, &CFileToolsDlg::OnKillFocusFileA},
    {IDC_FILE_B, &CFileToolsDlg::OnKillFocusFileB},
    {IDC_FILE_C, &CFileToolsDlg::OnKillFocusFileC},
    {IDC_OUTPUT_FILE, &CFileToolsDlg::OnKillFocusOutputFile},
    {IDC_INPUT_FILE, &CFileToolsDlg::OnKillFocusInputFile},
};

// The controls from which Enter presses "Voeg samen" instead of the default button: the merge's
// name fields and its options.
const int kEnterMerges[] = {IDC_FILE_A,      IDC_FILE_B,      IDC_FILE_C,      IDC_MERGE_CODE1,
                            IDC_MERGE_CODE2, IDC_MERGE_CODE3, IDC_MERGE_CODE4, IDC_MERGE_CODE5};

CFileToolsDlg::CFileToolsDlg(DialogServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_warningBox(services, this) {
    // The window never waits for a pipe: names that are not regular files are refused as inputs.
    SetSpecialFileUse(SpecialFileUse::kNeverWait);
    // A window of its own (with its own taskbar entry) that can be made larger (DialogPage).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kDialogCaption));
    setWindowIcon(ApplicationIcon());
    const DialogUnits units(font());
    auto* page = new DialogPage(this, QSize(units.ToPixelsX(kDialogWidth), units.ToPixelsY(kDialogHeight)));
    m_controls = BuildDialogControls(page, units);
    FitTextsToControls(m_controls.widgets);
    page->GiveRoomToReport(m_controls);
    ConnectMessageMap();
}

void CFileToolsDlg::ConnectMessageMap() {
    for (const MessageEntry& entry : kClicked) {
        connect(Button(entry.id), &QAbstractButton::clicked, this,
                [this, handler = entry.handler] { Dispatch([this, handler] { (this->*handler)(); }); });
    }
    for (const MessageEntry& entry : kKillFocus) Edit(entry.id)->installEventFilter(this);
}

QWidget* CFileToolsDlg::Control(int id) const {
    const auto found = m_controls.byId.find(id);
    return found == m_controls.byId.end() ? nullptr : found->second;
}

QLineEdit* CFileToolsDlg::Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

QAbstractButton* CFileToolsDlg::Button(int id) const { return static_cast<QAbstractButton*>(Control(id)); }

// The window is set up as it is first shown, before it takes any input.
void CFileToolsDlg::setVisible(bool visible) {
    if (visible) m_bClosing = false;
    if (visible && !m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

bool CFileToolsDlg::OnInitDialog() {
    UpdateData(false);
    CheckRadio(IDC_ASCENDING);
    m_nSortOrder = kAscending;
    CheckRadio(IDC_MERGE_CODE3);
    m_nMergeCode = kMergeInBoth;
    EnableToolTips();
    // A window opened on a file (`filetools FILE`) shows its preview, as leaving the field does.
    if (!m_strInputFile.isEmpty()) Dispatch([this] { ShowFilePreview(m_strInputFile); });
    // The focus starts on the first tab stop, "Sorteer".
    Control(IDC_SORT)->setFocus(Qt::TabFocusReason);
    return true;
}

void CFileToolsDlg::CheckRadio(int id) { Button(id)->setChecked(true); }

// Plain text, which a tooltip shows on one line however long it is.
void CFileToolsDlg::EnableToolTips() {
    for (const ToolTipText& tip : CommandToolTips()) Control(tip.id)->setToolTip(QString::fromUtf8(tip.text));
}

void CFileToolsDlg::done(int result) {
    m_bClosing = true;
    QDialog::done(result);
}

bool CFileToolsDlg::UpdateData(bool saveAndValidate) {
    const QScopedValueRollback guard(m_bInExchange, true);
    CDataExchange dx(saveAndValidate, m_services, this);
    return DoDataExchange(dx);
}

bool CFileToolsDlg::DoDataExchange(CDataExchange& dx) {
    m_editClipboard = Edit(IDC_CLIPBOARD);
    m_listReport.Attach(static_cast<QAbstractItemView*>(Control(IDC_REPORT)));
    m_progress.Attach(static_cast<QProgressBar*>(Control(IDC_PROGRESS)));
    dx.Text(Edit(IDC_INPUT_FILE), m_strInputFile);
    dx.Text(Edit(IDC_OUTPUT_FILE), m_strOutputFile);
    dx.Text(Edit(IDC_KEY_POSITIONS), m_strKeyPositions);
    dx.Text(Edit(IDC_STATUS), m_strStatus);
    dx.Text(Edit(IDC_FILE_A), m_strFileA);
    dx.Text(Edit(IDC_FILE_B), m_strFileB);
    dx.Text(Edit(IDC_FILE_C), m_strFileC);
    dx.Check(Button(IDC_SKIP_EQUAL_RECORDS), m_bSkipEqualRecords);
    dx.Check(Button(IDC_SHOW_EQUAL), m_bShowEqual);
    dx.Check(Button(IDC_SKIP_EQUAL_KEYS), m_bSkipEqualKeys);
    return dx.Text(Edit(IDC_SPLIT_MAX_LENGTH), m_nSplitMaxLength, 2, 99);
}

// Every loss of the focus counts, changed text or not, also when the whole window loses it;
// not the focus going to a context menu, which stays on the field. Never during an exchange:
// its warning box and its refocusing of a field must not start a second one.
bool CFileToolsDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        if (const FileField* field = FileFieldOf(watched)) {
            bool handled = true;
            Dispatch([&] { handled = FileDragEvent(*field, event); });
            return handled;
        }
    }
    if (type == QEvent::FocusOut && TakesFieldNotifications()) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        const Handler handler = KillFocusHandler(watched);
        if (handler != nullptr && focus->reason() != Qt::PopupFocusReason) {
            Dispatch([this, handler] { (this->*handler)(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A line edit and a radio button leave Enter to the dialog; a push button with the focus takes
// it itself. Enter counts as the dialog's base counts it: without modifiers, or on the keypad.
void CFileToolsDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain =
        !event->modifiers() || (event->modifiers() & Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (!enter || !plain) {
        QDialog::keyPressEvent(event);
        return;
    }
    Dispatch([this, event] { PressEnter(event); });
}

// Enter first saves the field being edited exactly as leaving it does (an input field shows its
// preview), so that a command never runs with the name typed before; then it presses "Voeg
// samen" from the merge's fields and options, and the default button "Sorteer" from anywhere
// else. A split length that the save refused has its warning shown and the focus put back on its
// field, as leaving the field gives; Enter ends there and runs no command.
void CFileToolsDlg::PressEnter(QKeyEvent* event) {
    event->accept();
    QWidget* editing = focusWidget();
    if (const Handler save = KillFocusHandler(editing); save != nullptr && TakesFieldNotifications()) {
        (this->*save)();
        if (focusWidget() != editing) return;
    }
    if (IsMergeControl(editing)) {
        Button(IDC_MERGE)->click();
    } else {
        QDialog::keyPressEvent(event);
    }
}

bool CFileToolsDlg::IsMergeControl(const QWidget* control) const {
    for (const int id : kEnterMerges) {
        if (Control(id) == control) return true;
    }
    return false;
}

CFileToolsDlg::Handler CFileToolsDlg::KillFocusHandler(QObject* watched) const {
    for (const MessageEntry& entry : kKillFocus) {
        if (Control(entry.id) == watched) return entry.handler;
    }
    return nullptr;
}

SortOptions CFileToolsDlg::CurrentSortOptions() const {
    SortOptions options;
    options.m_bSkipEqualRecords = m_bSkipEqualRecords;
    options.m_bShowEqual = m_bShowEqual;
    options.m_bSkipEqualKeys = m_bSkipEqualKeys;
    options.m_nSortOrder = m_nSortOrder;
    return options;
}

// Sorts with the members as they stand: the fields were saved when they lost the focus or Enter
// was pressed in them, and the options when they were clicked.
void CFileToolsDlg::OnSort() {
    FileSorter sorter(CommandOperations(), CurrentSortOptions());
    ShowResult(
        sorter.RunSort(FileNameBytes(m_strInputFile), FileNameBytes(m_strOutputFile), TextBytes(m_strKeyPositions)));
    UpdateData(false);
    sorter.Release();
}

// Saves the fields first (a failed check of the split length does not stop the merge), merges,
// and shows the status.
void CFileToolsDlg::OnMerge() {
    UpdateData(true);
    MergeOptions options;
    options.m_strFileA = FileNameBytes(m_strFileA);
    options.m_strFileB = FileNameBytes(m_strFileB);
    options.m_strFileC = FileNameBytes(m_strFileC);
    options.m_strKeyPositions = TextBytes(m_strKeyPositions);
    options.m_nMergeCode = m_nMergeCode;
    options.m_nSortOrder = m_nSortOrder;
    FileMerger merger(CommandOperations(), options);
    ShowResult(merger.RunMerge());
    UpdateData(false);
}

// Lists the combinations of the input file's lines as they are found. While it searches no other
// command can start, Escape stops the search (the found combinations stay listed) and the window
// keeps answering.
void CFileToolsDlg::OnLetterCombination() {
    if (m_bSearching) return;
    const QScopedValueRollback searching(m_bSearching, true);
    SearchInProgress search(this, Controls());
    ShowResult(
        m_letterCombination.RunLetterCombination(FileNameBytes(m_strInputFile), 0, [&search] { search.Pump(); }));
}

// The warning box first, as the command ended with it; then the status for the next exchange
// to show. The window is never silent about a failure: a command that has no text of its own for
// an input it could not open or read gets the folding's box naming that input (memory that
// could not be had is a warning of every command's own, CommandResult::OutOfMemory).
void CFileToolsDlg::ShowResult(const CommandResult& result) {
    const std::optional<FileProblem>& problem = result.fileProblem;
    if (result.warning) {
        m_warningBox.Show(result.warning->text, result.warning->caption);
    } else if (result.Failed() && !result.status && problem && problem->role == FileRole::kInput) {
        m_warningBox.Show(problem->name, kFoldInputCaption);
    }
    if (result.status) m_strStatus = DisplayText(*result.status);
}

// Saves the fields once there is an input name (a failed check of the split length keeps the
// length that was saved before), then splits.
void CFileToolsDlg::OnSplit() {
    if (m_strInputFile.isEmpty()) return;
    UpdateData(true);
    LengthSplitter splitter(CommandOperations());
    ShowResult(splitter.RunSplit(FileNameBytes(m_strInputFile), m_nSplitMaxLength));
}

// Counts the file named when the input field was last left; the table stays for the letter
// combination. A file that cannot be read is named in a warning box.
void CFileToolsDlg::OnCharFrequency() { ShowResult(m_charFrequency.RunCharFrequency(FileNameBytes(m_strInputFile))); }

void CFileToolsDlg::OnDiacritics() {
    DiacriticsFolder folder(CommandOperations());
    ShowResult(folder.RunDiacritics(FileNameBytes(m_strInputFile), FileNameBytes(m_strOutputFile)));
}

// The word-list tools read the input file as the member stands, without an exchange, and list
// in the report box; with no name they do nothing, and a file they cannot read is named in a
// warning box.
void CFileToolsDlg::RunOnInputFile(TextTool tool) {
    if (m_strInputFile.isEmpty()) return;
    ShowResult(tool(FileNameBytes(m_strInputFile), CommandOperations()));
}

void CFileToolsDlg::OnFirstPart() { RunOnInputFile(ListFirstWordGroups); }
void CFileToolsDlg::OnLetterSort() { RunOnInputFile(SortLettersPerLine); }
void CFileToolsDlg::OnAnagram() { RunOnInputFile(FindAnagrams); }

void CFileToolsDlg::OnAscending() { m_nSortOrder = kAscending; }
void CFileToolsDlg::OnDescending() { m_nSortOrder = kDescending; }
void CFileToolsDlg::OnMergeCode1() { m_nMergeCode = kMergeOnlyInA; }
void CFileToolsDlg::OnMergeCode2() { m_nMergeCode = kMergeInOneOnly; }
void CFileToolsDlg::OnMergeCode3() { m_nMergeCode = kMergeInBoth; }
void CFileToolsDlg::OnMergeCode4() { m_nMergeCode = kMergeUnionOnce; }
void CFileToolsDlg::OnMergeCode5() { m_nMergeCode = kMergeEverything; }

// The boxes toggle their own mark and then notify, so the member follows the mark.
void CFileToolsDlg::OnSkipEqualRecords() { m_bSkipEqualRecords = !m_bSkipEqualRecords; }
void CFileToolsDlg::OnShowEqual() { m_bShowEqual = !m_bShowEqual; }
void CFileToolsDlg::OnSkipEqualKeys() { m_bSkipEqualKeys = !m_bSkipEqualKeys; }

void CFileToolsDlg::OnKillFocusInputFile() {
    UpdateData(true);
    ShowFilePreview(m_strInputFile);
}

void CFileToolsDlg::OnKillFocusOutputFile() { UpdateData(true); }
void CFileToolsDlg::OnKillFocusKeyPositions() { UpdateData(true); }

void CFileToolsDlg::OnKillFocusFileA() {
    UpdateData(true);
    ShowFilePreview(m_strFileA);
}

void CFileToolsDlg::OnKillFocusFileB() {
    UpdateData(true);
    ShowFilePreview(m_strFileB);
}

void CFileToolsDlg::OnKillFocusFileC() { UpdateData(true); }

// The whole report as shown, every line followed by one line feed, the last one too; made when
// it is pasted (ReportMimeData). An empty report leaves the clipboard as it is.
void CFileToolsDlg::OnCopyReport() {
    if (m_listReport.GetCount() == 0) return;
    m_services.SetClipboard(m_listReport.Model().ClipboardData());
}

// An empty name or a file that cannot be read leaves the report as it is, silently; memory that
// cannot be had is said.
void CFileToolsDlg::ShowFilePreview(QString name) {
    const CommandResult result = ft::ShowFilePreview(FileNameBytes(name), m_listReport);
    if (result.warning) ShowResult(result);
}

}  // namespace ft
