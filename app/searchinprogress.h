// What the dialog does while the letter combination searches: no other command can start (the
// command buttons and fields are disabled), Escape stops the search and goes no further (so the
// dialog stays open with the combinations found), closing the window stops it too, and the
// window repaints and answers input at least every kPumpInterval.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "framework/stoptoken.h"

namespace ft {

class SearchInProgress : public QObject {
public:
    static constexpr int kPumpIntervalMs = 250;

    // Disables the buttons and edit fields among `controls` that are enabled, until destroyed.
    // Escape and closing the window request `stop`.
    SearchInProgress(QWidget* dialog, const std::vector<QWidget*>& controls, StopToken& stop);
    ~SearchInProgress() override;

    // The solver's pump: processes the waiting events once kPumpInterval has passed since the
    // last time (and at the first call), so the check itself costs one clock reading.
    void Pump();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_dialog;
    StopToken& m_stop;
    std::vector<QPointer<QWidget>> m_disabled;
    QElapsedTimer m_sincePump;
};

}  // namespace ft
