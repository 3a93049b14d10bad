/*
 * Tests StartRefusal with a dialog that records what it is shown. tell writes the lines to the log
 * and shows them as one Error box joined by newlines. showBox shows the box only. A null dialog
 * leaves the log alone to tell, and no lines mean no box.
 */
#include "desktop/StartRefusal.h"

#include "services/QZPAlertDialog.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps each kind and message in order and answers true, so a test can count the boxes.
class RecordingDialog : public QZPAlertDialog {
public:
    bool show(Kind kind, const std::string& message) override
    {
        kinds.push_back(kind);
        messages.push_back(message);
        return true;
    }
    std::vector<Kind> kinds;
    std::vector<std::string> messages;
};

} // namespace

TEST(StartRefusal, TheBoxSaysWhatTheTerminalSays)
{
    const std::vector<std::string> lines{"ERROR! The game's data folder \"/g/data\" leads outside the game folder",
                                         "The game's files must be inside its folder."};
    RecordingDialog dialog;
    testing_support::LogCapture log;
    StartRefusal::tell(lines, &dialog);
    EXPECT_EQ(log.lines(), lines);
    ASSERT_EQ(dialog.messages.size(), 1u);
    EXPECT_EQ(dialog.kinds[0], QZPAlertDialog::Kind::Error);
    EXPECT_EQ(dialog.messages[0], lines[0] + "\n" + lines[1]);

    // Lines already on the terminal go to the box alone; without a box the terminal alone tells.
    log.clear();
    StartRefusal::showBox(lines, &dialog);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(dialog.messages.size(), 2u);
    // With a null dialog the lines still reach the log.
    StartRefusal::tell(lines, nullptr);
    EXPECT_EQ(log.lines(), lines);
    StartRefusal::showBox({}, &dialog);
    EXPECT_EQ(dialog.messages.size(), 2u) << "no box without a reason";
}
