// Builds the dialog's controls from its template: every control a direct child of the dialog's
// page (app/dialogpage.h), placed in pixels converted from dialog units, in template order, which is the tab order.
#pragma once

#include <QButtonGroup>
#include <QWidget>
#include <map>
#include <vector>

#include "app/dialogunits.h"

namespace ft {

struct DialogControls {
    std::vector<QWidget*> widgets;  // one per template row, in template order
    std::map<int, QWidget*> byId;   // the controls that have an id
    std::vector<QButtonGroup*> radioGroups;
};

DialogControls BuildDialogControls(QWidget* page, const DialogUnits& units);

}  // namespace ft
