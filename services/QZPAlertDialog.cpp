/*
 * Holds the installed alert dialog in one file-scope pointer, unowned; it is null until install.
 */
#include "services/QZPAlertDialog.h"

namespace {
QZPAlertDialog* g_dialog = nullptr;
}

QZPAlertDialog* QZPAlertDialog::current()
{
    return g_dialog;
}

void QZPAlertDialog::install(QZPAlertDialog* dialog)
{
    g_dialog = dialog;
}
