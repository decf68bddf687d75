#pragma once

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
// Message boxes are answered the same way, from their own queue: each answer script gets the
// box and returns the button; without one the box gets its first button (OK or Yes).
class ScriptedModalRunner final : public IModalRunner {
public:
    using Script = std::function<void(CDialog&)>;
    using Answer = std::function<int(const MessageBoxRequest&)>;

    void expect(Script script) { m_scripts.push_back(std::move(script)); }
    void setDefault(Script script) { m_default = std::move(script); }
    void expectMessageBox(Answer answer) { m_answers.push_back(std::move(answer)); }

    int run(CDialog& dialog) override;
    int runMessageBox(const MessageBoxRequest& request) override;

    // Every message box shown so far, in order.
    const std::vector<MessageBoxRequest>& messageBoxes() const { return m_boxes; }

    // The template id of each dialog run so far, in the order the runs began.
    const std::vector<int>& runs() const { return m_runs; }
    int pendingScripts() const { return static_cast<int>(m_scripts.size()); }
    // How many runs ended only because their script left the dialog open.
    int unfinishedRuns() const { return m_unfinished; }

private:
    std::deque<Script> m_scripts;
    Script m_default;
    std::deque<Answer> m_answers;
    std::vector<MessageBoxRequest> m_boxes;
    std::vector<int> m_runs;
    int m_unfinished = 0;
};

} // namespace quellor
