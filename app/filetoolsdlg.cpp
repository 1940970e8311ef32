#include "app/filetoolsdlg.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScopedValueRollback>

#include "app/appicon.h"
#include "app/controltemplate.h"
#include "app/dialogpage.h"
#include "app/dialogunits.h"
#include "app/textconvert.h"
#include "app/textfit.h"
#include "app/tooltips.h"
#include "app/version.h"
#include "sortmerge/filesort.h"
#include "sortmerge/merge.h"
#include "sortmerge/mergeoptions.h"
#include "texttools/anagrams.h"
#include "texttools/diacritics.h"
#include "texttools/firstwordgroups.h"
#include "texttools/lettersort.h"
#include "texttools/preview.h"
#include "texttools/split.h"

namespace ft {

// The dialog has no choice of encoding: each command settles it from its input, as `--encoding
// auto` does on the command line.
constexpr EncodingChoice kDialogEncoding = EncodingChoice::kAuto;

namespace {
// The report's last line after a command without a status field was stopped.
constexpr const char* kStoppedLine = "Gestopt";
// The caption of the box that shows a status with its reason, as the merge's refusals have it.
constexpr const char* kReasonCaption = "Oei";
}  // namespace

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

CFileToolsDlg::~CFileToolsDlg() {
    // The command's objects go before the runner: it must not be left running on them.
    m_runner.StopAndWait();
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

// While a command runs the window stays: it is stopped, and the window closes once it has ended.
void CFileToolsDlg::done(int result) {
    if (m_runner.IsRunning()) {
        m_runner.Stop();
        m_bCloseWhenDone = true;
        return;
    }
    m_bClosing = true;
    QDialog::done(result);
}

// Escape: stops a running command and goes no further; with none running it closes the window.
void CFileToolsDlg::reject() {
    if (m_runner.IsRunning()) {
        m_runner.Stop();
        return;
    }
    QDialog::reject();
}

void CFileToolsDlg::closeEvent(QCloseEvent* event) {
    if (m_runner.IsRunning()) {
        event->ignore();
        done(Rejected);
        return;
    }
    QDialog::closeEvent(event);
}

// Starts the command with the settings as they stand now (the command holds its own copies),
// with every control that could change a running command disabled until it has ended.
void CFileToolsDlg::RunCommand(CommandRunner::Command command, AfterCommand after) {
    if (m_runner.IsRunning()) return;
    m_focusBeforeCommand = focusWidget();
    m_runner.Start(std::move(command),
                   [this, after](const CommandResult& result) { Dispatch([&] { CommandEnded(result, after); }); });
    DisableCommandControls();
}

// A command that stopped says so: the sort and the merge in their status, the others in the report.
void CFileToolsDlg::CommandEnded(const CommandResult& result, AfterCommand after) {
    EnableCommandControls();
    if (result.outcome == Outcome::kStopped && !result.status) m_listReport.AddString(kStoppedLine);
    ShowResult(result);
    if (after == AfterCommand::kShowStatus) UpdateData(false);
    emit CommandFinished();
    if (m_bCloseWhenDone) {
        m_bCloseWhenDone = false;
        done(Rejected);
    }
}

// The buttons, the options and the fields; not "Kopieer", and not the report, which scrolls.
void CFileToolsDlg::DisableCommandControls() {
    for (QWidget* control : Controls()) {
        const bool command = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control);
        if (command && control != Control(IDC_COPY_REPORT) && control->isEnabled()) {
            control->setEnabled(false);
            m_disabledByCommand.emplace_back(control);
        }
    }
}

// The focus goes back where it was when the command started.
void CFileToolsDlg::EnableCommandControls() {
    for (const QPointer<QWidget>& control : m_disabledByCommand) {
        if (control) control->setEnabled(true);
    }
    m_disabledByCommand.clear();
    if (m_focusBeforeCommand) m_focusBeforeCommand->setFocus(Qt::OtherFocusReason);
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
    RunCommand([options = CurrentSortOptions(), input = FileNameBytes(m_strInputFile),
                output = FileNameBytes(m_strOutputFile), keys = TextBytes(m_strKeyPositions)](
                   const Operations& ops) { return FileSorter(ops, options).RunSort(input, output, keys); },
               AfterCommand::kShowStatus);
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
    RunCommand([options](const Operations& ops) { return FileMerger(ops, options).RunMerge(); },
               AfterCommand::kShowStatus);
}

// Lists the combinations of the input file's lines; they reach the report box as they are found.
// Escape stops the search, and the combinations found stay listed.
void CFileToolsDlg::OnLetterCombination() {
    RunCommand([this, input = FileNameBytes(m_strInputFile)](const Operations&) {
        return m_letterCombination.RunLetterCombination(input, 0, {});
    });
}

// The warning box first, as the command ended with it; then the status for the next exchange
// to show. The window is never silent about a failure: a command that has no text of its own for
// an input it could not open or read gets the folding's box naming that input (memory that
// could not be had is a warning of every command's own, CommandResult::OutOfMemory). A status
// with a reason (the sort's key text in error) is shown with the reason under it in a box under
// kReasonCaption, since the status field holds one line.
void CFileToolsDlg::ShowResult(const CommandResult& result) {
    const std::optional<FileProblem>& problem = result.fileProblem;
    if (result.warning) {
        m_warningBox.Show(result.warning->text, result.warning->caption);
    } else if (result.status && result.statusReason) {
        m_warningBox.Show(*result.status + "\n" + *result.statusReason, kReasonCaption);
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
    RunCommand([input = FileNameBytes(m_strInputFile), maxLength = m_nSplitMaxLength](const Operations& ops) {
        return LengthSplitter(ops).RunSplit(input, maxLength, kDialogEncoding);
    });
}

// Counts the file named when the input field was last left; the table stays for the letter
// combination. A file that cannot be read is named in a warning box.
void CFileToolsDlg::OnCharFrequency() {
    RunCommand([this, input = FileNameBytes(m_strInputFile)](const Operations&) {
        return m_charFrequency.RunCharFrequency(input, kDialogEncoding);
    });
}

void CFileToolsDlg::OnDiacritics() {
    RunCommand([input = FileNameBytes(m_strInputFile), output = FileNameBytes(m_strOutputFile)](const Operations& ops) {
        return DiacriticsFolder(ops).RunDiacritics(input, output, kDialogEncoding);
    });
}

// The word-list tools read the input file as the member stands, without an exchange, and list
// in the report box; with no name they do nothing, and a file they cannot read is named in a
// warning box.
void CFileToolsDlg::RunOnInputFile(TextTool tool) {
    if (m_strInputFile.isEmpty()) return;
    RunCommand([tool, input = FileNameBytes(m_strInputFile)](const Operations& ops) { return tool(input, ops); });
}

void CFileToolsDlg::OnFirstPart() { RunOnInputFile(ListFirstWordGroups); }
void CFileToolsDlg::OnLetterSort() {
    RunOnInputFile(
        [](const std::string& name, Operations ops) { return SortLettersPerLine(name, ops, kDialogEncoding); });
}
void CFileToolsDlg::OnAnagram() {
    RunOnInputFile([](const std::string& name, Operations ops) { return FindAnagrams(name, ops, kDialogEncoding); });
}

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
void CFileToolsDlg::ShowFilePreview(const QString& name) {
    const CommandResult result = ft::ShowFilePreview(FileNameBytes(name), m_listReport, kDialogEncoding);
    if (result.warning) ShowResult(result);
}

}  // namespace ft
