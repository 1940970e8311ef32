// The framework's WarningBox for the commands, shown through the dialog's services.
#pragma once

#include "app/dialogservices.h"
#include "framework/warningbox.h"

namespace ft {

class DialogWarningBox : public WarningBox {
public:
    DialogWarningBox(DialogServices& services, QWidget* owner) : m_services(services), m_owner(owner) {}
    void Show(std::string_view text, std::string_view caption) override;

private:
    DialogServices& m_services;
    QWidget* m_owner;
};

}  // namespace ft
