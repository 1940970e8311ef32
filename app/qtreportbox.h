// The report box of the dialog: the framework's ReportBox on a list view.
#pragma once

#include <QListView>
#include <string>

#include "app/reportmodel.h"
#include "framework/reportbox.h"

namespace ft {

class QtReportBox : public ReportBox {
public:
    // Shows the report in `view`. Later calls do nothing, so the dialog may call it at every
    // exchange.
    void Attach(QListView* view);
    ReportModel& Model() { return m_model; }

    void ResetContent() override { m_model.Clear(); }
    void AddString(std::string_view text) override { m_model.Append(text); }
    // The lines the box holds, for "Kopieer".
    long GetCount() const { return m_model.Count(); }
    std::string GetText(long index) const { return m_model.Line(index); }

private:
    ReportModel m_model;
    QListView* m_view = nullptr;
};

}  // namespace ft
