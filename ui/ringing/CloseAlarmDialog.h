#pragma once

#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "ui/framework/Dialog.h"
#include "ui/theme/ThemedControls.h"

#include <QBrush>

#include <cstdint>

namespace quellor {

// "Close the Alarm?" with a five-second countdown, asked when the end button of the ringing
// window is pressed. Yes ends the dialog with IDOK; No, or no answer before the countdown runs
// out, with IDCANCEL, and the ringing window snoozes instead. A small bordered popup in the
// middle of the screen, in the background colour current when it was made.
class CCloseAlarmDialog : public CDialog {
    Q_OBJECT
public:
    static constexpr int kCountdownTimer = 1;
    static constexpr int kCountdownSeconds = 5;

    explicit CCloseAlarmDialog(WindowContext& context, QWidget* parent = nullptr);
    ~CCloseAlarmDialog() override;

    int countdown() const { return m_countdown; }

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    void OnTimer(int id);

    int m_countdown = kCountdownSeconds;
    std::uint32_t m_bgColor;
    QBrush m_bgBrush;
    CMyStatic m_countdownLabel;
};

} // namespace quellor
