// The page that holds the dialog's controls, laid out in the window through a scroll area. The
// window can be made larger than its template: the report box then takes the extra room (it
// grows to the right and down, "Kopieer" and the version text beside it follow the right and
// lower edges), and every other control keeps its place in dialog units. On a screen smaller than
// the template (a large scale factor on a small screen) the window fits the screen and the page
// scrolls, so that every control can still be reached, by Tab too.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "app/controlbuilder.h"

namespace ft {

class DialogPage : public QWidget {
public:
    // Puts a page of the template's size (`size`, in pixels) into `dialog`, and sizes the window
    // to the template as far as the screen allows.
    DialogPage(QDialog* dialog, QSize size);

    // Lets the report box of `controls` take the room the page gets beyond the template. Called
    // once the controls have their final places.
    void GiveRoomToReport(const DialogControls& controls);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Follow { kGrow, kRightEdge, kCorner };
    struct Rule {
        QWidget* control;
        QRect place;  // on the page of the template's size
        Follow follow;
    };
    void Add(QWidget* control, Follow follow);
    void Apply();
    void FitScreen();

    QDialog* m_dialog;
    QSize m_templateSize;
    std::vector<Rule> m_rules;
};

}  // namespace ft
