#pragma once

#include "resources/ResourceIds.h"
#include "ui/framework/Dialog.h"
#include "ui/theme/ThemedControls.h"

#include <QBrush>
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>

namespace quellor {

// The arithmetic quiz: one problem and a keypad of the ten digits. It ends with IDOK once the
// digit that answers the problem is tapped (or typed); any other digit does nothing. The problem
// is drawn when the window opens, from the runtime library's generator seeded with the current
// second, so two quizzes of one level opened in the same second ask the same. A bordered popup
// that sizes and centres itself and follows the screen's shape.
class CQuizDialog : public CDialog {
    Q_OBJECT
public:
    // The keypad's control for each digit, 0 to 9.
    static constexpr std::array<int, 10> kDigitIds = {
        IDC_DIGIT_0, IDC_DIGIT_1, IDC_DIGIT_2, IDC_DIGIT_3, IDC_DIGIT_4,
        IDC_DIGIT_5, IDC_DIGIT_6, IDC_DIGIT_7, IDC_DIGIT_8, IDC_DIGIT_9};
    static constexpr int kProblemPoints = 15;

    CQuizDialog(int level, WindowContext& context, QWidget* parent = nullptr);
    ~CQuizDialog() override;

    int level() const { return m_level; }
    int answer() const { return m_answer; }
    const QString& problemText() const { return m_problemText; }

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    void OnSize();
    void OnDigit(int digit);
    bool OnKeyDown(int key);
    void showProblem();

    int m_level;
    int m_answer = 0;
    CMyStatic m_problemLabel;
    std::uint32_t m_bgColor;
    QBrush m_bgBrush;
    QFont m_problemFont;
    std::array<CMyButton, 10> m_digitButtons;
    QString m_problemText;
};

} // namespace quellor
