// How a file name gets into one of the five name fields besides typing: chosen with the field's
// browse button "...", or dropped on the field from a file manager. Both set the field's member
// to the file's full path, show the first lines of an input file, and load every member into
// its control.
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

#include "app/controltemplate.h"
#include "app/filetoolsdlg.h"

namespace ft {

namespace {

constexpr char kTextFiles[] = "Tekstbestanden (*.TXT);;Alle bestanden (*.*)";
constexpr char kResultFiles[] = "Resultaatbestand (*.TXT);;Alle bestanden (*.*)";

// The full path of the one local file that `mime` carries, if it carries exactly that: not
// several files, not a folder, not a web address or plain text.
std::optional<QString> DroppedFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
    const QFileInfo file(urls.first().toLocalFile());
    if (!file.exists() || file.isDir()) return std::nullopt;
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

}  // namespace

const CFileToolsDlg::FileField CFileToolsDlg::kFileFields[] = {
    {IDC_INPUT_FILE, IDC_BROWSE_INPUT_FILE, FileChooserMode::Open, "Geef naam van te sorteren bestand", kTextFiles,
     &CFileToolsDlg::m_strInputFile, true},
    {IDC_OUTPUT_FILE, IDC_BROWSE_OUTPUT_FILE, FileChooserMode::Save, "Geef naam van gesorteerd bestand", kResultFiles,
     &CFileToolsDlg::m_strOutputFile, false},
    {IDC_FILE_A, IDC_BROWSE_FILE_A, FileChooserMode::Open, "Geef naam van eerste samen te voegen bestand", kTextFiles,
     &CFileToolsDlg::m_strFileA, true},
    {IDC_FILE_B, IDC_BROWSE_FILE_B, FileChooserMode::Open, "Geef naam van tweede samen te voegen bestand", kTextFiles,
     &CFileToolsDlg::m_strFileB, true},
    {IDC_FILE_C, IDC_BROWSE_FILE_C, FileChooserMode::Save, "Geef naam van samengevoegd bestand", kResultFiles,
     &CFileToolsDlg::m_strFileC, false},
};

void CFileToolsDlg::OnBrowseInputFile() { Browse(IDC_BROWSE_INPUT_FILE); }
void CFileToolsDlg::OnBrowseOutputFile() { Browse(IDC_BROWSE_OUTPUT_FILE); }
void CFileToolsDlg::OnBrowseFileA() { Browse(IDC_BROWSE_FILE_A); }
void CFileToolsDlg::OnBrowseFileB() { Browse(IDC_BROWSE_FILE_B); }
void CFileToolsDlg::OnBrowseFileC() { Browse(IDC_BROWSE_FILE_C); }

// The field with this edit or browse button id, or null.
const CFileToolsDlg::FileField* CFileToolsDlg::FileFieldOf(int id) const {
    for (const FileField& field : kFileFields) {
        if (field.editId == id || field.browseId == id) return &field;
    }
    return nullptr;
}

const CFileToolsDlg::FileField* CFileToolsDlg::FileFieldOf(QObject* edit) const {
    for (const FileField& field : kFileFields) {
        if (Control(field.editId) == edit) return &field;
    }
    return nullptr;
}

// The chooser opens at the name the field holds. A cancel changes nothing and shows nothing; a
// chooser that failed shows its error code.
void CFileToolsDlg::Browse(int browseId) {
    const FileField& field = *FileFieldOf(browseId);
    const FileChoice choice = m_services.ChooseFile(
        {field.mode, QString::fromUtf8(field.title), QString::fromUtf8(field.filter), this->*field.member});
    if (choice.path) {
        TakeFileName(field, *choice.path);
    } else if (choice.errorCode != 0) {
        m_services.ShowWarning(this, QStringLiteral("Foutcode = %1").arg(choice.errorCode),
                               QStringLiteral("Fout bij openen"));
    }
}

void CFileToolsDlg::TakeFileName(const FileField& field, const QString& path) {
    this->*field.member = path;
    if (field.previews) ShowFilePreview(this->*field.member);
    UpdateData(false);
}

// A drag over a name field is accepted only when it carries one local file, and then only as
// a copy, so that a file manager never takes a move to mean the file may go. Anything else is
// refused, and the field's own text dropping never runs.
bool CFileToolsDlg::FileDragEvent(const FileField& field, QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);  // QDragEnterEvent and QDragMoveEvent are QDropEvents
    const std::optional<QString> file = DroppedFile(drop->mimeData());
    if (!file || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) TakeFileName(field, *file);
    return true;
}

}  // namespace ft
