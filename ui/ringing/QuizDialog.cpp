/*
 * Shows one arithmetic problem above a keypad of ten digits. The problem is drawn once in
 * OnInitDialog from a generator for the level. Each button or typed digit key reaches OnDigit
 * through the digit commands, and the right digit ends the dialog with OK. The layout follows the
 * screen's shape through QuizWindowOnSize, and the problem's font and text are set again whenever
 * that rebuilds the controls.
 */
#include "ui/ringing/QuizDialog.h"

#include "ringing/QuizProblem.h"
#include "ui/ringing/QuizLayout.h"
#include "ui/ringing/RingingFonts.h"
#include "ui/theme/Colours.h"

#include <QKeyEvent>

#include <cstdlib>

namespace quellor {

CQuizDialog::CQuizDialog(int level, WindowContext& context, QWidget* parent)
    : CDialog(kQuizTemplates.created, context, parent), m_level(level),
      m_bgColor(context.bgColor()), m_bgBrush(ColorFromValue(m_bgColor))
{
    SetFullScreen(false);
}

CQuizDialog::~CQuizDialog() = default;

void CQuizDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    map.onMessage(Message::Size, this, &CQuizDialog::OnSize);
    for (int digit = 0; digit < 10; ++digit)
        map.onCommand(kDigitIds[digit], [this, digit] { OnDigit(digit); });
    map.onKeyDown(this, &CQuizDialog::OnKeyDown);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
}

void CQuizDialog::DoDataExchange()
{
    m_problemLabel.Attach(*this, IDC_PROBLEM);
    for (int digit = 0; digit < 10; ++digit)
        m_digitButtons[digit].Attach(*this, kDigitIds[digit]);
}

bool CQuizDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The device's clock in whole seconds since 1970, as time(NULL) gives it.
    std::srand(static_cast<unsigned>(context().device().clock().now()));
    // The generator takes its random values through this callable, from the sequence seeded just
    // above.
    QuizProblem problem = MakeQuizProblem(m_level, [] { return std::rand(); });
    m_problemText = QString::fromStdString(problem.text);
    m_answer = problem.answer;
    m_problemFont = PointFont(kProblemPoints, dialogScale());
    showProblem();
    // The size the window opens with; the layout for the screen's shape follows from the size
    // message, as it would if this were the window's first.
    setLayoutShape(ScreenShape::None);
    const IScreen& screen = context().screen();
    const double scale = dialogScale();
    // These are the landscape and portrait base sizes of QuizWindowSize, and a square screen gets
    // the portrait one here until the size message corrects it. At scale 2, for example, 188 × 265
    // becomes 376 × 530.
    QSize size = screen.width() > screen.height() ? QSize(276, 156) : QSize(188, 265);
    SetWindowSize(QSize(static_cast<int>(size.width() * scale + 0.5),
                        static_cast<int>(size.height() * scale + 0.5)));
    return true;
}

void CQuizDialog::showProblem()
{
    if (!m_problemLabel)
        return;
    m_problemLabel->setFont(m_problemFont);
    SetDlgItemText(IDC_PROBLEM, m_problemText);
}

void CQuizDialog::OnSize()
{
    if (QuizWindowOnSize(*this, kQuizTemplates))
        showProblem();
}

void CQuizDialog::OnDigit(int digit)
{
    // Any other digit is ignored.
    if (digit == m_answer)
        OnOK();
}

bool CQuizDialog::OnKeyDown(int key)
{
    // A keyboard's digits work as the keypad's.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        SendCommand(kDigitIds[key - Qt::Key_0]);
        return true;
    }
    return false;
}

} // namespace quellor
