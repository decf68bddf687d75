#pragma once

#include "ui/framework/ModalRunner.h"

#include <QString>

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
// Message boxes are answered from a queue of their own, without being shown: each takes the
// next answer (a QMessageBox::StandardButton), or its default button when the queue is empty.
class ScriptedModalRunner final : public IModalRunner {
public:
    using Script = std::function<void(CDialog&)>;

    void expect(Script script) { m_scripts.push_back(std::move(script)); }
    void setDefault(Script script) { m_default = std::move(script); }
    void answerMessageBox(int standardButton) { m_answers.push_back(standardButton); }

    int run(CDialog& dialog) override;
    int runMessageBox(QMessageBox& box) override;

    // The template id of each dialog run so far, in the order the runs began.
    const std::vector<int>& runs() const { return m_runs; }
    int pendingScripts() const { return static_cast<int>(m_scripts.size()); }
    // How many runs ended only because their script left the dialog open.
    int unfinishedRuns() const { return m_unfinished; }
    // The text of each message box shown so far.
    const std::vector<QString>& messageBoxes() const { return m_messageBoxes; }

private:
    std::deque<Script> m_scripts;
    Script m_default;
    std::deque<int> m_answers;
    std::vector<int> m_runs;
    std::vector<QString> m_messageBoxes;
    int m_unfinished = 0;
};

} // namespace quellor
