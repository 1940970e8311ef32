/*
 * Passes a command's warning on to the dialog's services, with DisplayText converting both
 * strings.
 */
#include "app/dialogwarningbox.h"

#include "app/textconvert.h"

namespace ft {

void DialogWarningBox::Show(std::string_view text, std::string_view caption) {
    m_services.ShowWarning(m_owner, DisplayText(text), DisplayText(caption));
}

}  // namespace ft
