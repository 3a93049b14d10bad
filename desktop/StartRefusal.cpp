/*
 * Logs the refusal lines one by one, then shows them joined in one error box.
 */
#include "desktop/StartRefusal.h"

#include "engine/base/Log.h"
#include "services/QZPAlertDialog.h"

namespace StartRefusal {

void tell(const std::vector<std::string>& lines, QZPAlertDialog* dialog)
{
    for (const std::string& line : lines) engine::debugLog("%s", line.c_str());
    showBox(lines, dialog);
}

void showBox(const std::vector<std::string>& lines, QZPAlertDialog* dialog)
{
    // Without a dialog, or without lines, no box is shown.
    if (!dialog || lines.empty()) return;
    std::string message;
    // The lines are joined with newlines, so {"a", "b"} gives "a\nb".
    for (const std::string& line : lines) message += (message.empty() ? "" : "\n") + line;
    dialog->show(QZPAlertDialog::Kind::Error, message);
}

} // namespace StartRefusal
