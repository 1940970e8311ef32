// The progress bar of the dialog: the framework's ProgressBar on a QProgressBar. Each position
// is painted at once, since the commands run without returning to the event loop.
#pragma once

#include <QProgressBar>

#include "framework/progressbar.h"

namespace ft {

class QtProgressBar : public ProgressBar {
public:
    // Later calls do nothing, so the dialog may call it at every exchange.
    void Attach(QProgressBar* bar);

    void SetPos(int pos) override;

private:
    QProgressBar* m_bar = nullptr;
};

}  // namespace ft
