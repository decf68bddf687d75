#pragma once

#include "base/WindowTimers.h"
#include "resources/format/DialogTemplate.h"
#include "ui/framework/MessageMap.h"
#include "ui/framework/ScreenShape.h"
#include "ui/framework/WindowContext.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

namespace quellor {

// The dialog base of every window of the program, in the manner of the handheld platform's
// application framework on Qt Widgets.
//
// A dialog is made from its dialog template: Create() builds one control per template item
// (DialogTemplate.h, Controls.h), placed in dialog units converted with the window's own font,
// and remembers each by its id. DoModal() creates it, runs OnInitDialog() and the modal loop,
// and returns IDOK or IDCANCEL. Messages, commands and control notifications reach the handlers
// that the window binds in DeclareMessageMap(); what it leaves unbound gets the framework's
// default handling: IDOK ends the dialog with IDOK, IDCANCEL (also the Escape key) and closing
// the window end it with IDCANCEL.
//
// Windows follow the handheld platform's convention unless they switch it off: on a phone-sized
// screen they fill the screen's work area; on a desktop they are ordinary windows sized to the
// template they are laid out from. A window that must cover the whole screen everywhere (the
// ringing window) asks for that instead: it is full screen on every screen, its dialog units
// grow with the screen as on a phone, and its template is laid out in the middle of the screen.
// Every change of the screen reaches each open dialog as its size message; so does every change
// of its size.
//
// Timers belong to the window and are numbered by it (SetTimer/KillTimer); their expiries are
// its timer messages. They run on the context's timer driver, so tests drive them by hand.
class CDialog : public QDialog {
    Q_OBJECT
public:
    CDialog(int templateId, WindowContext& context, QWidget* parent = nullptr);
    ~CDialog() override;

    int templateId() const { return m_templateId; }
    WindowContext& context() const { return m_context; }

    // --- Life --------------------------------------------------------------------------------

    // Creates the window from its template (once) and runs it modally through the context's
    // modal runner. Returns the result EndDialog gave, or -1 when the template is missing or
    // broken, or the dialog ran before.
    int DoModal();
    // Builds the window and its controls from the template. False when the template cannot be
    // found or read; then the window stays empty.
    bool Create();
    bool IsCreated() const { return m_created; }
    void EndDialog(int result);
    bool IsEnded() const { return m_ended; }

    // --- Controls ----------------------------------------------------------------------------

    // The first control with the id, or null.
    QWidget* GetDlgItem(int id) const;
    template <class T> T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    // Every control in template order, which is also their order from back to front.
    std::vector<QWidget*> controls() const;

    // Called once the modal loop has ended, however it ended (EndDialog, the program told to
    // quit): the window is gone. The framework does nothing here.
    virtual void OnDestroy() {}
    // Whether this is the newest of the open windows: no dialog is open on top of it.
    bool isTopWindow() const;

    // --- Dialog units ------------------------------------------------------------------------

    // A rectangle in dialog units in pixels, by this window's font, from where the window's
    // layout starts (its top-left corner, or where a window covering the screen centres it).
    QRect MapDialogRect(const QRect& units) const;
    // Where the layout of a template of this size starts in the window; the relayout calls it.
    void placeLayout(QSize units);
    QSize baseUnits() const { return m_baseUnits; }
    // The size (in dialog units) of the template the window was created or last laid out from.
    QSize layoutSize() const { return m_layoutSize; }
    void setLayoutSize(QSize units) { m_layoutSize = units; }

    // --- Screen and geometry -----------------------------------------------------------------

    ScreenShape GetScreenShape() const;
    // The shape of the last layout; none until the window first lays itself out.
    ScreenShape layoutShape() const { return m_layoutShape; }
    void setLayoutShape(ScreenShape shape) { m_layoutShape = shape; }
    // The handheld convention: full screen on small screens. A window that sizes itself (the
    // quiz, the close confirmation) turns it off in its constructor.
    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    bool IsFullScreen() const { return m_fullScreen; }
    // The whole screen on every screen, desktops included (see above). Set in the constructor.
    void setCoverScreen(bool cover) { m_coverScreen = cover; }
    bool coversScreen() const { return m_coverScreen; }
    // On a desktop a full-screen window is as large as its template. A resizable one (the main
    // window) starts so and may be made larger, never smaller; its size handler then fits its
    // controls to the room it has.
    void SetResizable(bool resizable) { m_resizable = resizable; }
    bool IsResizable() const { return m_resizable; }
    // The factor the window's font and pixel sizes grow by on this screen (ScreenShape.h).
    double dialogScale() const;
    // A fixed factor instead, for a popup that belongs to a window covering the screen and
    // should match it. Set in the constructor.
    void setDialogScale(double scale) { m_scale = scale; }
    // Moves and sizes the window; a change of size is delivered as the size message at once.
    void MoveWindow(const QRect& rect);
    void SetWindowSize(QSize size);
    void CenterOnScreen();

    // --- Timers ------------------------------------------------------------------------------

    void SetTimer(int id, int periodMs);
    bool KillTimer(int id); // false when the timer was not running
    bool IsTimerRunning(int id) const;
    // The window's timers, for what the window drives with them (the playback cycle): their
    // expiries reach this window's timer handler like its own.
    WindowTimers& windowTimers() { return m_timers; }

    // --- Messages ----------------------------------------------------------------------------

    // A command or a control's notification, as if the control had sent it.
    void SendNotification(int id, Notification code);
    void SendCommand(int id) { SendNotification(id, Notification::Clicked); }
    void SendMessage(Message message);
    // A trackbar's scroll message with its new position (by default where the slider is now).
    void SendHScroll(QWidget* control, int position);
    void SendHScroll(QWidget* control);
    // WM_USER, delivered later by the event loop.
    void PostUserMessage(std::intptr_t wParam, std::intptr_t lParam);
    // Called by the context when the screen changed.
    void OnScreenChanged();

    // --- Colours -----------------------------------------------------------------------------

    // Asks the colour handler about the dialog and each control that paints with the dialog's
    // colours, and applies the answers. Runs when the window opens and from Invalidate().
    void UpdateColors();
    // Repaints the window and its controls, asking for their colours again.
    void Invalidate();

protected:
    // Bind the window's handlers here. A derived window first calls its base's version.
    virtual void DeclareMessageMap(MessageMap& map);
    // Attach members to controls here (the themed control classes of ui/).
    virtual void DoDataExchange() {}
    // The base binds the controls, lays the window out by the convention (which delivers the
    // first size message) and returns true. A derived window calls it first.
    virtual bool OnInitDialog();

    // The framework's default handling.
    void OnOK() { EndDialog(IDOK); }
    void OnCancel() { EndDialog(IDCANCEL); }
    void OnClose() { EndDialog(IDCANCEL); }

    const MessageMap& messageMap() const { return m_map; }

    void accept() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(const DialogTemplate& dialog);
    void deliverSize();
    void fitToLayout();
    QSize openingSize(QSize layout, QSize area) const;
    void fixToLayoutSize(QSize size);
    void conventionGeometry(bool force);

    const int m_templateId;
    WindowContext& m_context;
    MessageMap m_map;
    WindowTimers m_timers;
    std::vector<QPointer<QWidget>> m_controls;
    QSize m_baseUnits{6, 13};
    QSize m_layoutSize;
    QPoint m_layoutOrigin;
    ScreenShape m_layoutShape = ScreenShape::None;
    bool m_fullScreen = true;
    bool m_coverScreen = false;
    std::optional<double> m_scale;
    bool m_resizable = false;
    bool m_created = false;
    bool m_ran = false;
    bool m_ended = false;
    bool m_border = false;
    bool m_centred = false;
    QSize m_lastSize;
    bool m_sizeDelivered = false;
    int m_sizeDepth = 0;
};

} // namespace quellor
