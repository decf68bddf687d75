#pragma once

#include "ui/framework/Dialog.h"
#include "ui/theme/ThemedControls.h"

#include <QAbstractButton>
#include <QBrush>
#include <QPointer>

#include <array>
#include <cstdint>

namespace quellor {

// The program-wide settings: the language, the background colour of every window (a preset or
// red, green and blue of its own, previewed on this dialog at once), what a double-click in the
// alarm list does, whether the sound file list shows full paths, and whether a sound plays when
// an alarm ends. Nothing is stored, and the application's colour and language stay, until OK.
// Its " ?" button opens the About box.
class COptionsDialog : public CDialog {
    Q_OBJECT
public:
    // The colour presets in the order the colour list shows them: Custom first, with no colour
    // of its own (its item data is -1), then the colours.
    struct ColourPreset {
        int textId;
        std::int64_t colour; // red + 256 * green + 65536 * blue; -1 for Custom
    };
    static const std::array<ColourPreset, 9> kColourPresets;

    explicit COptionsDialog(WindowContext& context, QWidget* parent = nullptr);

    // The colour being previewed.
    std::uint32_t workColor() const { return m_workColor; }

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    void OnOK();
    void OnAbout();
    void OnColorChange();
    void OnComponentChange(CMyEdit& edit);
    // The previewed colour from the three edits, painted at once.
    void ApplyEdits();
    std::uint32_t ColourFromEdits() const;
    bool CustomSelected() const;

    QBrush m_bgBrush;
    std::uint32_t m_workColor;
    CMyComboBox m_languageCombo;
    CMyComboBox m_colorCombo;
    CMyEdit m_blueEdit;
    CMyEdit m_greenEdit;
    CMyEdit m_redEdit;
    CMyButton m_fullPathCheck;
    CMyComboBox m_doubleClickCombo;
    QPointer<QAbstractButton> m_endSoundCheck;
};

} // namespace quellor
