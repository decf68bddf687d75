/*
 * Implements the scripted runner's two entry points, recording each dialog and message box before
 * settling it from the queued scripts or answers.
 */
#include "testing/qt/ScriptedModalRunner.h"

#include "ui/framework/Dialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace quellor {

int ScriptedModalRunner::run(CDialog& dialog)
{
    m_runs.push_back(dialog.templateId());
    dialog.show();
    Script script;
    if (!m_scripts.empty()) {
        script = std::move(m_scripts.front());
        m_scripts.pop_front();
    } else {
        script = m_default;
    }
    // An empty script, whether queued or default, ends the dialog with IDCANCEL at once.
    if (script)
        script(dialog);
    else
        dialog.EndDialog(IDCANCEL);
    if (!dialog.IsEnded()) {
        ++m_unfinished;
        dialog.EndDialog(IDCANCEL);
    }
    return dialog.result();
}

int ScriptedModalRunner::runMessageBox(QMessageBox& box)
{
    m_messageBoxes.push_back(box.text());
    if (!m_answers.empty()) {
        int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With no queued answer, the default button wins, then the first button, then NoButton.
    if (QAbstractButton* button = box.defaultButton())
        return box.standardButton(button);
    const auto buttons = box.buttons();
    return buttons.isEmpty() ? QMessageBox::NoButton : box.standardButton(buttons.first());
}

} // namespace quellor
