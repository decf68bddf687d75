#include "testing/qt/ScriptedModalRunner.h"

#include "ui/framework/Dialog.h"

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

int ScriptedModalRunner::messageBox(QWidget*, const MessageBoxRequest& request)
{
    m_boxes.push_back(request);
    if (m_answers.empty())
        return request.isYesNo() ? IDNO : IDOK;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace quellor
