/*
 * Keeps the help id and disables the dialog's Help button, which must already be registered.
 */
#include "platform/ui/kv_help.h"

#include "platform/ui/kv_dialog.h"

kvHelp::kvHelp(kvDialog& dialog, unsigned helpId) : m_helpId(helpId) {
    dialog.EnableDlgItem(IDHELP, false);
}
