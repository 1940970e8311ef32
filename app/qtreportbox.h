// The report box of the dialog: the framework's ReportBox on a list view.
#pragma once

#include <QAbstractItemView>
#include <string>

#include "app/reportmodel.h"
#include "framework/reportbox.h"

namespace ft {

class QtReportBox : public ReportBox {
public:
    // Shows the report in `view`. Later calls do nothing, so the dialog may call it at every
    // exchange.
    void Attach(QAbstractItemView* view);
    ReportModel& Model() { return m_model; }

    void ResetContent() override { m_model.Clear(); }
    void AddString(std::string_view text) override { m_model.Append(text); }
    // Lines that arrive in batches are stored in one go.
    void AddStrings(std::span<const std::string_view> texts) override { m_model.Append(texts); }
    // The lines the box holds, for "Kopieer".
    long GetCount() const { return m_model.Count(); }
    std::string GetText(long index) const { return std::string(m_model.Line(index)); }

private:
    ReportModel m_model;
    QAbstractItemView* m_view = nullptr;
};

}  // namespace ft
