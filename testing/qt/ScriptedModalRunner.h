#pragma once

#include "ui/framework/MessageBox.h"
#include "ui/framework/ModalRunner.h"

#include <deque>
#include <functional>
#include <vector>

namespace quellor {

// Modal runs for tests. Each run shows the dialog and hands it to the next script in the queue,
// which plays the user and the time (clicks, timers, nested dialogs) and normally ends the
// dialog. When the queue is empty the default script runs; unless set otherwise it ends the
// dialog with IDCANCEL, as closing the window would. A script that leaves its dialog open is
// noted, and the dialog is ended with IDCANCEL so that the program goes on.
//
// Message boxes are answered from a queue of answers of their own; with none queued a box
// answers as closing it would (IDOK, or IDNO for a Yes/No box). Every box is kept for the test
// to look at.
class ScriptedModalRunner final : public IModalRunner {
public:
    using Script = std::function<void(CDialog&)>;

    void expect(Script script) { m_scripts.push_back(std::move(script)); }
    void setDefault(Script script) { m_default = std::move(script); }

    int run(CDialog& dialog) override;
    int messageBox(QWidget* owner, const MessageBoxRequest& request) override;

    // The answer of the next message box (IDOK, IDYES, IDNO).
    void answerMessageBox(int answer) { m_answers.push_back(answer); }
    const std::vector<MessageBoxRequest>& messageBoxes() const { return m_boxes; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    // The template id of each dialog run so far, in the order the runs began.
    const std::vector<int>& runs() const { return m_runs; }
    int pendingScripts() const { return static_cast<int>(m_scripts.size()); }
    // How many runs ended only because their script left the dialog open.
    int unfinishedRuns() const { return m_unfinished; }

private:
    std::deque<Script> m_scripts;
    Script m_default;
    std::vector<int> m_runs;
    int m_unfinished = 0;
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_boxes;
};

} // namespace quellor
