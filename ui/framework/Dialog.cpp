#include "ui/framework/Dialog.h"

#include "resources/format/WindowStyles.h"
#include "ui/framework/ControlFactory.h"
#include "ui/framework/Controls.h"
#include "ui/framework/DialogFont.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/UpDownControl.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace quellor {

using namespace quellor::style;

namespace {

QRect WorkArea(const IScreen& screen)
{
    IScreen::Rect area = screen.workArea();
    if (area.width <= 0 || area.height <= 0)
        return {0, 0, screen.width(), screen.height()};
    return {area.x, area.y, area.width, area.height};
}

} // namespace

CDialog::CDialog(int templateId, WindowContext& context, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_context(context),
      m_timers(context.timers(), this, [this](int timer) {
          if (const auto& handler = m_map.timer())
              handler(timer);
      })
{}

CDialog::~CDialog()
{
    m_timers.KillAllTimers();
    m_context.unregisterWindow(this);
}

// --- Life ------------------------------------------------------------------------------------

bool CDialog::Create()
{
    if (m_created)
        return true;
    auto dialog =
        ParseDialogTemplate(m_context.resources().find(ResourceType::Dialog, m_templateId));
    if (!dialog)
        return false;

    m_map = MessageMap();
    DeclareMessageMap(m_map);

    setWindowTitle(QString::fromStdU16String(dialog->title));
    const bool caption = (dialog->style & WS_CAPTION) == WS_CAPTION;
    if (!caption)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_border = !caption && (dialog->style & (WS_BORDER | WS_DLGFRAME | DS_MODALFRAME)) != 0;
    m_centred = (dialog->style & DS_CENTER) != 0;

    QString face = dialog->hasFont() && !dialog->faceName.empty()
                       ? QString::fromStdU16String(dialog->faceName)
                       : QStringLiteral("Tahoma");
    setFont(DialogFont(face, dialog->hasFont() ? dialog->pointSize : 8, dialogScale()));
    m_baseUnits = DialogBaseUnits(font());
    m_layoutSize = {dialog->cx, dialog->cy};
    resize(MapDialogRect(QRect(0, 0, dialog->cx, dialog->cy)).size());
    placeLayout(m_layoutSize);

    buildControls(*dialog);
    // A window that handles taps on its surface itself raises no context menu on tap and hold.
    if (m_map.lButtonDown())
        setContextMenuPolicy(Qt::PreventContextMenu);
    m_created = true;
    m_context.registerWindow(this);
    return true;
}

void CDialog::buildControls(const DialogTemplate& dialog)
{
    for (const DialogItem& item : dialog.items) {
        QWidget* control = CreateControl(*this, item);
        control->setGeometry(
            ControlGeometry(control, MapDialogRect(QRect(item.x, item.y, item.cx, item.cy))));
        // An up-down with the auto-buddy style takes the control made before it.
        if (auto* upDown = qobject_cast<UpDownControl*>(control);
            upDown && (item.style & UDS_AUTOBUDDY) != 0 && !m_controls.empty())
            upDown->SetBuddy(m_controls.back());
        m_controls.emplace_back(control);
        control->installEventFilter(this);
        for (QWidget* part : control->findChildren<QWidget*>())
            part->installEventFilter(this);
    }
}

int CDialog::DoModal()
{
    if (m_ran || !Create())
        return -1;
    m_ran = true;
    m_ended = false;
    setResult(0);
    OnInitDialog();
    UpdateColors();
    int result = m_ended ? this->result() : m_context.modal().run(*this);
    // The window is gone once its loop has ended: its timers stop and it hears of no more
    // screen changes.
    m_timers.KillAllTimers();
    OnDestroy();
    m_context.unregisterWindow(this);
    return result;
}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    QDialog::done(result);
}

bool CDialog::OnInitDialog()
{
    DoDataExchange();
    conventionGeometry(true);
    return true;
}

void CDialog::DeclareMessageMap(MessageMap&) {}

// --- Controls --------------------------------------------------------------------------------

QWidget* CDialog::GetDlgItem(int id) const
{
    const int wanted = id & 0xFFFF;
    for (const QPointer<QWidget>& control : m_controls) {
        if (control && ControlId(control) == wanted)
            return control;
    }
    return nullptr;
}

QString CDialog::GetDlgItemText(int id) const
{
    return GetWindowText(GetDlgItem(id));
}

void CDialog::SetDlgItemText(int id, const QString& text)
{
    SetWindowText(GetDlgItem(id), text);
}

std::vector<QWidget*> CDialog::controls() const
{
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& control : m_controls) {
        if (control)
            out.push_back(control);
    }
    return out;
}

QRect CDialog::MapDialogRect(const QRect& units) const
{
    // The corners are converted, not the width and height, as the platform does.
    int left = DialogUnitsToPixels(units.x(), m_baseUnits.width(), 4);
    int top = DialogUnitsToPixels(units.y(), m_baseUnits.height(), 8);
    int right = DialogUnitsToPixels(units.x() + units.width(), m_baseUnits.width(), 4);
    int bottom = DialogUnitsToPixels(units.y() + units.height(), m_baseUnits.height(), 8);
    return QRect(left, top, right - left, bottom - top).translated(m_layoutOrigin);
}

void CDialog::placeLayout(QSize units)
{
    m_layoutOrigin = {};
    if (!m_coverScreen)
        return;
    // What the template leaves of the screen is shared out on both sides.
    QSize pixels = MapDialogRect(QRect(QPoint(), units)).size();
    const IScreen& screen = m_context.screen();
    m_layoutOrigin = {std::max(0, (screen.width() - pixels.width()) / 2),
                      std::max(0, (screen.height() - pixels.height()) / 2)};
}

bool CDialog::isTopWindow() const
{
    const std::vector<CDialog*>& windows = m_context.windows();
    return !windows.empty() && windows.back() == this;
}

// --- Screen and geometry ---------------------------------------------------------------------

ScreenShape CDialog::GetScreenShape() const
{
    return quellor::GetScreenShape(m_context.screen());
}

double CDialog::dialogScale() const
{
    if (m_scale)
        return *m_scale;
    const IScreen& screen = m_context.screen();
    return m_coverScreen ? FillingScale(screen.width(), screen.height())
                         : DialogScale(screen.width(), screen.height());
}

void CDialog::MoveWindow(const QRect& rect)
{
    bool resized = rect.size() != size() || !m_sizeDelivered;
    setGeometry(rect);
    if (resized && m_created)
        deliverSize();
}

void CDialog::SetWindowSize(QSize size)
{
    MoveWindow(QRect(pos(), size));
}

void CDialog::CenterOnScreen()
{
    QRect frame(pos(), size());
    frame.moveCenter(WorkArea(m_context.screen()).center());
    move(frame.topLeft());
}

void CDialog::conventionGeometry(bool force)
{
    const IScreen& screen = m_context.screen();
    if (m_coverScreen) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (force)
            m_sizeDelivered = false;
        MoveWindow(QRect(0, 0, screen.width(), screen.height()));
        return;
    }
    if (!m_fullScreen) {
        // A window that sizes itself: the template's size, in the middle of the screen if the
        // template says so; its own size handler may change both.
        if (m_centred)
            CenterOnScreen();
        if (force)
            deliverSize();
        return;
    }
    QRect area = WorkArea(screen);
    if (!IsDesktopScreen(screen.width(), screen.height())) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (force)
            m_sizeDelivered = false;
        MoveWindow(area);
        return;
    }
    // On a desktop the window is as large as its template, in the middle of the screen; a window
    // the user may resize opens larger, so that its lists show more than a handful of rows.
    const QSize layout = MapDialogRect(QRect(QPoint(), m_layoutSize)).size();
    QRect frame(QPoint(), openingSize(layout, area.size()));
    frame.moveCenter(area.center());
    fixToLayoutSize(layout);
    if (force)
        m_sizeDelivered = false;
    MoveWindow(frame);
}

QSize CDialog::openingSize(QSize layout, QSize area) const
{
    if (!m_resizable)
        return layout;
    // Half as large again as the template, within the screen's work area.
    return (layout * 3 / 2).boundedTo(area).expandedTo(layout);
}

void CDialog::fixToLayoutSize(QSize size)
{
    if (!m_resizable) {
        setFixedSize(size);
        return;
    }
    setMinimumSize(size);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void CDialog::deliverSize()
{
    // A size handler that resizes its window gets the next size message at once; a handler that
    // never settles must not recurse for ever.
    if (m_sizeDepth > 8)
        return;
    ++m_sizeDepth;
    m_lastSize = size();
    m_sizeDelivered = true;
    if (const auto* handler = m_map.message(Message::Size))
        (*handler)();
    const IScreen& screen = m_context.screen();
    if (m_fullScreen && !m_coverScreen && IsDesktopScreen(screen.width(), screen.height()))
        fitToLayout();
    --m_sizeDepth;
}

void CDialog::fitToLayout()
{
    QSize layout = MapDialogRect(QRect(QPoint(), m_layoutSize)).size();
    // A resizable window keeps the size the user gave it once shown, as long as its template
    // fits; before, it takes its template's size.
    QSize target = m_resizable && isVisible()
                       ? size().expandedTo(layout)
                       : openingSize(layout, WorkArea(m_context.screen()).size());
    if (target == size()) {
        fixToLayoutSize(layout);
        return;
    }
    fixToLayoutSize(layout);
    QRect frame(pos(), target);
    if (!isVisible())
        frame.moveCenter(WorkArea(m_context.screen()).center());
    MoveWindow(frame);
}

void CDialog::OnScreenChanged()
{
    if (!m_created || m_ended)
        return;
    const IScreen& screen = m_context.screen();
    if (m_coverScreen || (m_fullScreen && !IsDesktopScreen(screen.width(), screen.height())))
        conventionGeometry(true);
    else
        deliverSize();
}

// --- Timers ----------------------------------------------------------------------------------

void CDialog::SetTimer(int id, int periodMs)
{
    m_timers.SetTimer(id, periodMs);
}

bool CDialog::KillTimer(int id)
{
    return m_timers.KillTimer(id);
}

bool CDialog::IsTimerRunning(int id) const
{
    return m_timers.IsTimerRunning(id);
}

// --- Messages --------------------------------------------------------------------------------

void CDialog::SendNotification(int id, Notification code)
{
    if (const auto* handler = m_map.notification(id, code)) {
        (*handler)();
        return;
    }
    if (code != Notification::Clicked)
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CDialog::SendMessage(Message message)
{
    if (message == Message::Size) {
        deliverSize();
        return;
    }
    if (const auto* handler = m_map.message(message)) {
        (*handler)();
        return;
    }
    if (message == Message::Close)
        OnClose();
}

void CDialog::SendHScroll(QWidget* control, int position)
{
    if (const auto& handler = m_map.hScroll())
        handler(control, position);
}

void CDialog::SendHScroll(QWidget* control)
{
    auto* slider = qobject_cast<QAbstractSlider*>(control);
    SendHScroll(control, slider ? slider->sliderPosition() : 0);
}

void CDialog::PostUserMessage(std::intptr_t wParam, std::intptr_t lParam)
{
    QMetaObject::invokeMethod(
        this,
        [this, wParam, lParam] {
            if (const auto& handler = m_map.user())
                handler(wParam, lParam);
        },
        Qt::QueuedConnection);
}

// --- Colours ---------------------------------------------------------------------------------

void CDialog::UpdateColors()
{
    const auto& handler = m_map.ctlColor();
    if (!handler)
        return;

    {
        CtlColor request(this, CtlColorKind::Dialog);
        const QBrush* brush = handler(request);
        QPalette palette;
        if (brush)
            palette.setBrush(QPalette::Window, *brush);
        setPalette(palette);
        setAutoFillBackground(true);
    }

    for (QWidget* control : controls()) {
        ControlKind kind = KindOf(control);
        std::optional<CtlColorKind> colorKind = ColorKindOf(kind);
        if (!colorKind)
            continue;
        CtlColor request(control, *colorKind);
        const QBrush* brush = handler(request);
        // Push buttons always draw with the platform's colours, whatever the answer.
        if (kind == ControlKind::PushButton)
            continue;
        const bool onDialog =
            *colorKind == CtlColorKind::Static || *colorKind == CtlColorKind::Button;
        // An empty palette resolves nothing: what is not set here comes from the dialog.
        QPalette palette;
        bool fill = false;
        if (brush && !request.transparent()) {
            palette.setBrush(onDialog ? QPalette::Window : QPalette::Base, *brush);
            fill = onDialog;
        }
        if (auto colour = request.textColor())
            palette.setColor(onDialog ? QPalette::WindowText : QPalette::Text, *colour);
        control->setPalette(palette);
        if (onDialog)
            control->setAutoFillBackground(fill);
    }
}

void CDialog::Invalidate()
{
    UpdateColors();
    update();
    for (QWidget* control : controls())
        control->update();
}

// --- Qt's events -----------------------------------------------------------------------------

void CDialog::accept()
{
    SendCommand(IDOK);
}

void CDialog::reject()
{
    SendCommand(IDCANCEL);
}

void CDialog::closeEvent(QCloseEvent* event)
{
    // Closing is the window's decision: by default it ends the dialog with IDCANCEL.
    event->ignore();
    SendMessage(Message::Close);
}

void CDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_map.lButtonDown()) {
        m_map.lButtonDown()(event->position().toPoint());
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_map.lButtonUp()) {
        m_map.lButtonUp()(event->position().toPoint());
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void CDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_map.mouseMove()) {
        m_map.mouseMove()(event->position().toPoint());
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // A key for a control was shown to the handler by the event filter already; what reaches
    // the dialog from there is the same key passed up.
    QWidget* focus = focusWidget();
    bool fromControl = focus && focus != this;
    if (!fromControl && m_map.keyDown() && m_map.keyDown()(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    if (m_map.paint())
        m_map.paint()(painter);
    if (m_border) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateColors();
    SendMessage(Message::ShowWindow);
}

void CDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Sizes the program sets are delivered at once by MoveWindow; this catches the others (a
    // window manager maximising the window).
    if (m_created && m_sizeDelivered && event->size() != m_lastSize)
        deliverSize();
    SendMessage(Message::WindowPosChanged);
}

void CDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    SendMessage(Message::WindowPosChanged);
}

void CDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SendMessage(Message::Activate);
}

bool CDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (m_map.keyDown() && m_map.keyDown()(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    case QEvent::FocusOut:
        if (qobject_cast<QLineEdit*>(widget) && KindOf(widget) == ControlKind::Edit)
            SendNotification(ControlId(widget).value_or(0), Notification::KillFocus);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A static with the notify style takes its taps; others let them through to the dialog.
        if (qobject_cast<QLabel*>(widget) && (ControlStyle(widget) & SS_NOTIFY) != 0 &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonRelease)
                SendNotification(ControlId(widget).value_or(0), Notification::Clicked);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quellor
