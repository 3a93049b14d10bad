#pragma once

// A start that fails says why: on the terminal and, for a player who started
// the program from a file manager, in an error box with the same lines
// (where no box can be shown, the terminal alone tells).
#include <string>
#include <vector>

class QZPAlertDialog;

namespace StartRefusal {

// The lines on the terminal (the log), then in `dialog`'s error box (none: the terminal alone).
void tell(const std::vector<std::string>& lines, QZPAlertDialog* dialog);
// The box alone, for lines already on the terminal.
void showBox(const std::vector<std::string>& lines, QZPAlertDialog* dialog);

} // namespace StartRefusal
