#pragma once

#include "ui/framework/Dialog.h"
#include "ui/theme/TitleStrip.h"

#include <QString>

class QPainter;

namespace quellor {

// A dialog that paints a title strip across the top of its client area, as the handheld
// platform's own setting pages do: the title in bold dark blue on the dialog's normal
// background, with a black line beneath it. The strip is in device pixels at any screen size
// and is not coloured by the background colour setting. A derived dialog sets m_title, places
// its controls below the strip in its template, and may paint more through PaintContents.
class CTitledDialog : public CDialog {
    Q_OBJECT
public:
    CTitledDialog(int templateId, WindowContext& context, QWidget* parent = nullptr);

    QString m_title; // empty: no strip
    CTitleStrip m_titleStrip;

protected:
    void DeclareMessageMap(MessageMap& map) override;
    // Paints below the strip; the base paints nothing.
    virtual void PaintContents(QPainter& painter);

private:
    void OnPaint(QPainter& painter);
};

} // namespace quellor
