// The main dialog: the settings members bound to its controls, their data exchange, and one
// On… handler per control notification. The handlers stay thin: each copies the settings, starts
// its command on the CommandRunner's thread, and shows the result once the command has ended.
// While a command runs, the controls that could change it are disabled; Escape stops it, and
// closing the window stops it and then closes.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <new>
#include <string>
#include <vector>

#include "app/commandrunner.h"
#include "app/controlbuilder.h"
#include "app/dataexchange.h"
#include "app/dialogservices.h"
#include "app/dialogwarningbox.h"
#include "app/qtprogressbar.h"
#include "app/qtreportbox.h"
#include "cover/lettercombination.h"
#include "framework/commandresult.h"
#include "framework/operations.h"
#include "sortmerge/sortoptions.h"
#include "texttools/charfrequency.h"

namespace ft {

class CFileToolsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFileToolsDlg(DialogServices& services, QWidget* parent = nullptr);
    ~CFileToolsDlg() override;

    // From a command's start until its result has been shown.
    bool IsCommandRunning() const { return m_runner.IsRunning(); }

    // The control with the template id, or null.
    QWidget* Control(int id) const;
    // Every control, one per template row, in template order.
    const std::vector<QWidget*>& Controls() const { return m_controls.widgets; }

    // Saving (true) copies the controls into the members, loading (false) the members into the
    // controls. False when a field failed its check; the exchange then stopped at that field.
    bool UpdateData(bool saveAndValidate = true);

    // The settings.
    QString m_strInputFile;
    QString m_strOutputFile;
    QString m_strKeyPositions;
    QString m_strStatus;
    QString m_strFileA;
    QString m_strFileB;
    QString m_strFileC;
    bool m_bSkipEqualRecords = true;
    bool m_bShowEqual = false;
    bool m_bSkipEqualKeys = false;
    int m_nSplitMaxLength = 19;
    int m_nSortOrder = 0;  // set by OnInitDialog
    int m_nMergeCode = 0;  // set by OnInitDialog

    // The framework operations on the controls.
    QLineEdit* m_editClipboard = nullptr;
    QtReportBox m_listReport;
    QtProgressBar m_progress;
    CommandRunner m_runner{m_listReport, m_progress};

    // The character table (m_charTable) and the candidate lines (m_arrCandidates) of the
    // letter combination, kept from one command to the next.
    CharFrequency m_charFrequency{m_runner.Ops()};
    LetterCombination m_letterCombination{m_runner.Ops(), m_charFrequency};

signals:
    // A command has ended and its result is shown.
    void CommandFinished();

protected:
    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    virtual bool OnInitDialog();
    virtual bool DoDataExchange(CDataExchange& dx);

    void OnSort();
    void OnMerge();
    void OnAscending();
    void OnDescending();
    void OnMergeCode1();
    void OnMergeCode2();
    void OnMergeCode3();
    void OnMergeCode4();
    void OnMergeCode5();
    void OnSkipEqualRecords();
    void OnShowEqual();
    void OnSkipEqualKeys();
    void OnSplit();
    void OnCharFrequency();
    void OnDiacritics();
    void OnFirstPart();
    void OnLetterSort();
    void OnAnagram();
    void OnLetterCombination();

    void OnKillFocusInputFile();
    void OnKillFocusOutputFile();
    void OnKillFocusKeyPositions();
    void OnKillFocusFileA();
    void OnKillFocusFileB();
    void OnKillFocusFileC();

    void ShowFilePreview(const QString& name);

    void OnBrowseInputFile();
    void OnBrowseOutputFile();
    void OnBrowseFileA();
    void OnBrowseFileB();
    void OnBrowseFileC();

    void OnCopyReport();

private:
    using Handler = void (CFileToolsDlg::*)();
    struct MessageEntry {
        int id;
        Handler handler;
    };
    static const MessageEntry kClicked[];
    static const MessageEntry kKillFocus[];

    // A file-name field with its browse button: the chooser it opens and the member it sets.
    struct FileField {
        int editId;
        int browseId;
        FileChooserMode mode;
        const char* title;
        const char* filter;
        QString CFileToolsDlg::*member;
        bool previews;  // an input file: a new name shows its first lines
    };
    static const FileField kFileFields[];

    void ConnectMessageMap();
    // Runs one handler of the message map (a click, a focus loss, Enter, a drop). Memory that
    // cannot be had anywhere in it, also where a command did not turn that into its own result,
    // ends as the out-of-memory box; the window stays open and takes the next command.
    template <typename Run>
    void Dispatch(Run run) {
        try {
            run();
        } catch (const std::bad_alloc&) {
            ShowResult(CommandResult::OutOfMemory());
        }
    }
    bool TakesFieldNotifications() const { return !m_bInExchange && !m_bClosing && !m_runner.IsRunning(); }
    void PressEnter(QKeyEvent* event);
    bool IsMergeControl(const QWidget* control) const;
    QLineEdit* Edit(int id) const;
    QAbstractButton* Button(int id) const;
    void CheckRadio(int id);
    Handler KillFocusHandler(QObject* watched) const;
    // After the command has ended, on the window's thread: an exchange that shows the status.
    enum class AfterCommand { kNothing, kShowStatus };
    void RunCommand(CommandRunner::Command command, AfterCommand after = AfterCommand::kNothing);
    void CommandEnded(const CommandResult& result, AfterCommand after);
    void DisableCommandControls();
    void EnableCommandControls();
    void ShowResult(const CommandResult& result);
    using TextTool = CommandResult (*)(const std::string& name, Operations ops);
    void RunOnInputFile(TextTool tool);
    SortOptions CurrentSortOptions() const;
    void EnableToolTips();
    const FileField* FileFieldOf(int id) const;
    const FileField* FileFieldOf(QObject* edit) const;
    void Browse(int browseId);
    void TakeFileName(const FileField& field, const QString& path);
    bool FileDragEvent(const FileField& field, QEvent* event);

    DialogServices& m_services;
    DialogWarningBox m_warningBox;
    DialogControls m_controls;
    bool m_bInitialised = false;
    bool m_bInExchange = false;     // focus-lost notifications are ignored while an exchange runs
    bool m_bClosing = false;        // and once the dialog is being closed
    bool m_bCloseWhenDone = false;  // the window was closed while a command ran
    std::vector<QPointer<QWidget>> m_disabledByCommand;
    QPointer<QWidget> m_focusBeforeCommand;
};

}  // namespace ft
