// The mail window's hand-off to the recipient list editor.
#include "mailing/gui/new_mail_window.h"

#include "recipients/gui/form_grid.h"

namespace mailing {

void TFormNewMail::ToolButton1Click()
{
    if (m_runActive)
        return; // the run writes its list back at its end
    emptyMessageFields();
    if (!FormGrid)
        FormGrid = new recipients::TFormGrid(this);
    FormGrid->DataPath = mailListFolder;
    if (!ListFile.isEmpty())
        FormGrid->FItems = ListFile;
    FormGrid->Language = Language;
    FormGrid->ShowModal();
    ListFile = FormGrid->FItems;
}

} // namespace mailing
