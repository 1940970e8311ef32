#include "app/dialogpage.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include "app/controltemplate.h"

namespace ft {

DialogPage::DialogPage(QDialog* dialog, QSize size) : m_dialog(dialog), m_templateSize(size) {
    setMinimumSize(size);
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control, never to the area
    scroll->setWidgetResizable(true);     // the page takes the whole window, at least its template
    scroll->setWidget(this);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    FitScreen();
    dialog->installEventFilter(this);
}

// The window at the template's size where the screen has the room, else as large as the screen
// allows with the window's frame, which is known once the window is shown (Qt then places it
// wholly on the screen).
void DialogPage::FitScreen() {
    QSize room = m_dialog->screen()->availableGeometry().size();
    if (const QWindow* window = m_dialog->windowHandle()) {
        const QMargins frame = window->frameMargins();
        room -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    const QSize fitting = m_templateSize.boundedTo(room);
    m_dialog->setMinimumSize(fitting);
    m_dialog->resize(m_dialog->windowHandle() != nullptr ? m_dialog->size().boundedTo(room) : fitting);
}

bool DialogPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dialog && event->type() == QEvent::Show) FitScreen();
    return QWidget::eventFilter(watched, event);
}

void DialogPage::GiveRoomToReport(const DialogControls& controls) {
    Add(controls.byId.at(IDC_REPORT), Follow::kGrow);
    Add(controls.byId.at(IDC_COPY_REPORT), Follow::kCorner);
    Add(controls.widgets.at(kVersionLabelRow), Follow::kRightEdge);
    Apply();
}

void DialogPage::Add(QWidget* control, Follow follow) { m_rules.push_back({control, control->geometry(), follow}); }

void DialogPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Apply();
}

// The page is never smaller than the template, so the room to give is never negative.
void DialogPage::Apply() {
    const QSize extra = (size() - m_templateSize).expandedTo(QSize(0, 0));
    for (const Rule& rule : m_rules) {
        switch (rule.follow) {
        case Follow::kGrow: rule.control->setGeometry(rule.place.adjusted(0, 0, extra.width(), extra.height())); break;
        case Follow::kRightEdge: rule.control->move(rule.place.topLeft() + QPoint(extra.width(), 0)); break;
        case Follow::kCorner: rule.control->move(rule.place.topLeft() + QPoint(extra.width(), extra.height())); break;
        }
    }
}

}  // namespace ft
