/*
 * Turns each template row into a Qt widget on the page and hands back pointers to the results. One
 * pass creates the widget by its kind, places it, sets how it takes the focus, links it into the
 * Tab chain and puts a radio button into its button group. The chain and the groups build on the
 * rows that came before, so the order of the template matters. The page is the parent of what is
 * made here; DialogControls only points to it.
 */
#include "app/controlbuilder.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "app/controltemplate.h"
#include "app/digitsonly.h"
#include "app/reportview.h"
#include "app/templategroupbox.h"

namespace ft {

namespace {

// A hidden edit is made here as a plain one; BuildDialogControls hides it.
QWidget* CreateEdit(ControlKind kind, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    if (kind == ControlKind::NumberEdit) edit->installEventFilter(new DigitsOnly(edit));
    if (kind == ControlKind::StatusEdit) {
        edit->setReadOnly(true);
        edit->setFrame(false);
        QPalette palette = edit->palette();
        // With the window's colour behind it the field looks like text on the page, while its
        // content can still be selected.
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
    }
    return edit;
}

// The report box, in the system's fixed-width font: the columns of the frequency table and the
// byte positions of a preview line up.
QWidget* CreateListBox(QWidget* parent) {
    auto* list = new ReportView(parent);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

QWidget* CreateProgressBar(const QString& caption, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    // Until a value is set, a new QProgressBar stands at -1, below its minimum.
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setWindowTitle(caption);  // its window text, which a progress bar never shows
    return bar;
}

QWidget* CreateLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* CreateGroupBox(const QString& caption, QWidget* parent) {
    auto* box = new TemplateGroupBox(caption, parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

// Each ControlKind needs a case here, since the caller uses the widget at once, without a null
// test.
QWidget* CreateControl(const ControlTemplate& row, QWidget* parent) {
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(caption, parent);
        button->setDefault(true);
        return button;
    }
    case ControlKind::Button: return new QPushButton(caption, parent);
    case ControlKind::Edit:
    case ControlKind::NumberEdit:
    case ControlKind::StatusEdit:
    case ControlKind::HiddenEdit: return CreateEdit(row.kind, parent);
    case ControlKind::Radio: return new QRadioButton(caption, parent);
    case ControlKind::CheckBox: return new QCheckBox(caption, parent);
    case ControlKind::ListBox: return CreateListBox(parent);
    case ControlKind::ProgressBar: return CreateProgressBar(caption, parent);
    case ControlKind::Label: return CreateLabel(caption, parent);
    case ControlKind::GroupBox: return CreateGroupBox(caption, parent);
    }
    return nullptr;
}

// Tab stops take the focus by Tab and by click; the status field only by click; the rest never.
Qt::FocusPolicy FocusPolicyOf(const ControlTemplate& row) {
    if (row.style & kTabStop) return Qt::StrongFocus;
    if (row.kind == ControlKind::StatusEdit) return Qt::ClickFocus;
    return Qt::NoFocus;
}

// Radio buttons belong together from a row marked as a group start up to the next one.
void AddToRadioGroup(const ControlTemplate& row, QWidget* widget, DialogControls& controls, QWidget* page,
                     bool& inRadioGroup) {
    if (row.style & kGroup) inRadioGroup = false;
    if (row.kind != ControlKind::Radio) return;
    // Qt lets radio buttons with the same parent exclude each other, so without separate groups
    // the sort order and the merge code would share one mark. IDC_ASCENDING opens the first group,
    // IDC_DESCENDING joins it, and IDC_MERGE_CODE1 opens the second.
    if (!inRadioGroup) {
        controls.radioGroups.push_back(new QButtonGroup(page));
        inRadioGroup = true;
    }
    controls.radioGroups.back()->addButton(static_cast<QRadioButton*>(widget));
}

}  // namespace

DialogControls BuildDialogControls(QWidget* page, const DialogUnits& units) {
    DialogControls controls;
    QWidget* previousTabStop = nullptr;
    bool inRadioGroup = false;
    for (const ControlTemplate& row : DialogTemplate()) {
        QWidget* widget = CreateControl(row, page);
        // With a base of 6 by 13 pixels, IDC_SORT (147, 152, 68, 12) gets its left edge at 221 and
        // its right at 323, so a width of 102; top 247 and bottom 267 give a height of 20.
        widget->setGeometry(units.ToPixels(row.x, row.y, row.cx, row.cy));
        widget->setFocusPolicy(FocusPolicyOf(row));
        if (row.kind == ControlKind::HiddenEdit) widget->hide();
        if (row.kind == ControlKind::GroupBox) widget->lower();  // frames lie under the controls they hold
        if (row.id != kNoId) {
            widget->setObjectName(QString::number(row.id));
            controls.byId[row.id] = widget;
        }
        if (row.style & kTabStop) {
            if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
        AddToRadioGroup(row, widget, controls, page, inRadioGroup);
        // Rows without an id are added too, so that an index here is the template row, as
        // kVersionLabelRow needs.
        controls.widgets.push_back(widget);
    }
    return controls;
}

}  // namespace ft
