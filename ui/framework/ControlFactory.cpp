/*
 * Turns each dialog template item into a Qt widget. CreateControl picks a maker by the item's
 * predefined class atom or, failing that, by its class name. Each maker reads the item's style
 * bits, reports the ControlKind it chose through its out parameter, and connects the widget's
 * signals to the dialog's SendNotification or SendHScroll. CreateControl then stamps the id, style
 * and kind on the widget with MarkControl, sets a static's text, and applies the border, disabled
 * and visible styles. ControlGeometry trims a combo box's height when the caller places it.
 */
#include "ui/framework/ControlFactory.h"

#include "resources/format/WindowStyles.h"
#include "ui/framework/CheckBoxControl.h"
#include "ui/framework/Controls.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/ListBoxControl.h"
#include "ui/framework/ResourceImages.h"
#include "ui/framework/TrackbarStyle.h"
#include "ui/framework/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QTreeWidget>

namespace quellor {

using namespace quellor::style;

namespace {

// An ordinal title names a resource, not text, so it yields an empty string; statics use that
// ordinal for their picture instead.
QString Text(const DialogItem& item)
{
    return item.title.isOrdinal ? QString() : QString::fromStdU16String(item.title.name);
}

QWidget* MakeButton(CDialog& dialog, const DialogItem& item, ControlKind& kind)
{
    // Only the type bits select the widget; BS_PUSHLIKE, BS_LEFTTEXT and BS_MULTILINE are read as
    // separate flags below.
    const std::uint32_t type = item.style & BS_TYPEMASK;
    const int id = item.id;
    QAbstractButton* button = nullptr;
    // A group box returns before the click connection, so it sends no notifications.
    if (type == BS_GROUPBOX) {
        kind = ControlKind::GroupBox;
        return new QGroupBox(Text(item), &dialog);
    }
    bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                 type == BS_AUTO3STATE;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    if ((check || radio) && (item.style & BS_PUSHLIKE) != 0) {
        // A push-like check or radio button becomes a checkable push button with autoDefault off,
        // so pressing Enter in the dialog does not press it.
        auto* toggle = new QPushButton(Text(item), &dialog);
        toggle->setCheckable(true);
        toggle->setAutoDefault(false);
        button = toggle;
        kind = ControlKind::PushButton;
    } else if (check) {
        auto* box = new CheckBoxControl(Text(item), (item.style & BS_LEFTTEXT) != 0,
                                        (item.style & BS_MULTILINE) != 0, &dialog);
        // Both three-state types allow the partly checked third state; the other check box types
        // toggle between two.
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = box;
        kind = ControlKind::CheckBox;
    } else if (radio) {
        button = new QRadioButton(Text(item), &dialog);
        kind = ControlKind::RadioButton;
    } else {
        auto* push = new QPushButton(Text(item), &dialog);
        // Only BS_DEFPUSHBUTTON is the default. Turning autoDefault off for every other push
        // button keeps Qt from making a focused button answer Enter.
        push->setDefault(type == BS_DEFPUSHBUTTON);
        push->setAutoDefault(type == BS_DEFPUSHBUTTON);
        button = push;
        kind = ControlKind::PushButton;
    }
    // A radio button with its text on the left: the button goes to the right edge.
    if (radio && (item.style & BS_LEFTTEXT) != 0)
        button->setLayoutDirection(Qt::RightToLeft);
    // The dialog is the connection's context, so the connection ends with the dialog and the
    // captured reference is not reached after that. Every kind of button made here reports Clicked
    // with the item's id.
    QObject::connect(button, &QAbstractButton::clicked, &dialog,
                     [&dialog, id] { dialog.SendNotification(id, Notification::Clicked); });
    return button;
}

QWidget* MakeStatic(CDialog& dialog, const DialogItem& item, ControlKind& kind)
{
    kind = ControlKind::Static;
    auto* label = new QLabel(&dialog);
    const std::uint32_t type = item.style & SS_TYPEMASK;
    const ResourceSet& resources = dialog.context().resources();
    if (type == SS_ICON || type == SS_BITMAP) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (item.title.isOrdinal) {
            // Icons are requested at 32 pixels scaled by the dialog and rounded, so a scale of 1.5
            // gives 48. Bitmaps load at their own size. A textual title leaves the picture empty.
            int size = static_cast<int>(32 * dialog.dialogScale() + 0.5);
            label->setPixmap(type == SS_ICON ? LoadIconPixmap(resources, item.title.ordinal, size)
                                             : LoadBitmap(resources, item.title.ordinal));
        }
        return label;
    }
    // Every type other than centre and right aligns left.
    Qt::Alignment horizontal = type == SS_CENTER  ? Qt::AlignHCenter
                               : type == SS_RIGHT ? Qt::AlignRight
                                                  : Qt::AlignLeft;
    Qt::Alignment vertical = (item.style & SS_CENTERIMAGE) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(horizontal | vertical);
    // Only the three plain text types wrap; the other static types do not.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    // Plain text format keeps Qt from reading tags as rich text. The text itself is set later by
    // CreateControl, once the style is marked.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* MakeEdit(CDialog& dialog, const DialogItem& item, ControlKind& kind)
{
    kind = ControlKind::Edit;
    auto* edit = new QLineEdit(Text(item), &dialog);
    const int id = item.id;
    // The pattern accepts any run of ASCII digits, including the empty text, so a digits-only edit
    // can still be cleared.
    if ((item.style & ES_NUMBER) != 0)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if ((item.style & ES_PASSWORD) != 0)
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly((item.style & ES_READONLY) != 0);
    // The alignment comes from the low two style bits compared with ES_CENTER and ES_RIGHT; any
    // other value aligns left.
    edit->setAlignment((item.style & 3) == ES_CENTER  ? Qt::AlignHCenter
                       : (item.style & 3) == ES_RIGHT ? Qt::AlignRight
                                                      : Qt::AlignLeft);
    edit->setFrame((item.style & WS_BORDER) != 0);
    // textChanged fires for changes made by the program too, so SetDlgItemText on this edit also
    // sends Change.
    QObject::connect(edit, &QLineEdit::textChanged, &dialog,
                     [&dialog, id] { dialog.SendNotification(id, Notification::Change); });
    return edit;
}

QWidget* MakeListBox(CDialog& dialog, const DialogItem& item, ControlKind& kind)
{
    kind = ControlKind::ListBox;
    auto* list = new ListBoxControl(&dialog);
    const int id = item.id;
    list->setSortingEnabled((item.style & LBS_SORT) != 0);
    list->setFrameShape((item.style & WS_BORDER) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy((item.style & WS_HSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
    // Without LBS_NOTIFY the list reports neither selection changes nor double clicks.
    if ((item.style & LBS_NOTIFY) != 0) {
        QObject::connect(list, &ListBoxControl::userSelectionChanged, &dialog,
                         [&dialog, id] { dialog.SendNotification(id, Notification::SelChange); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                         [&dialog, id] { dialog.SendNotification(id, Notification::DblClk); });
    }
    return list;
}

QWidget* MakeComboBox(CDialog& dialog, const DialogItem& item, ControlKind& kind)
{
    kind = ControlKind::ComboBox;
    auto* combo = new QComboBox(&dialog);
    const int id = item.id;
    // Drop-down and simple combo boxes accept typed text; the remaining low-bit value gives a list
    // the user can only choose from.
    combo->setEditable((item.style & 3) == CBS_DROPDOWN || (item.style & 3) == CBS_SIMPLE);
    if ((item.style & CBS_SORT) != 0) {
        // A sorted combo box keeps its entries in order whatever the program adds.
        auto* model = combo->model();
        // Each insertion re-sorts the whole model on column 0, so items added one at a time each
        // cost a full sort.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, combo,
                         [model] { model->sort(0); });
    }
    // activated fires on the user's choice and not on index changes made by the program, so only
    // user selections reach the dialog as SelChange.
    QObject::connect(combo, &QComboBox::activated, &dialog,
                     [&dialog, id] { dialog.SendNotification(id, Notification::SelChange); });
    return combo;
}

QWidget* MakeNamed(CDialog& dialog, const DialogItem& item, ControlKind& kind)
{
    const std::u16string& name = item.windowClass.name;
    const int id = item.id;
    // List views and tree views share QTreeWidget; the kind tells them apart and decides which
    // signals get connected.
    if (name == kListViewClass || name == kTreeViewClass) {
        bool tree = name == kTreeViewClass;
        kind = tree ? ControlKind::TreeView : ControlKind::ListView;
        auto* view = new QTreeWidget(&dialog);
        view->setUniformRowHeights(true);
        view->setFrameShape((item.style & WS_BORDER) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
        if (tree) {
            view->setHeaderHidden(true);
            // Root items show expand markers only when the style has buttons or lines at the root.
            view->setRootIsDecorated((item.style & (TVS_HASBUTTONS | TVS_LINESATROOT)) != 0);
            QObject::connect(view, &QTreeWidget::currentItemChanged, &dialog, [&dialog, id] {
                dialog.SendNotification(id, Notification::TreeSelChanged);
            });
            QObject::connect(view, &QTreeWidget::itemExpanded, &dialog, [&dialog, id] {
                dialog.SendNotification(id, Notification::ItemExpanding);
            });
        } else {
            view->setRootIsDecorated(false);
            view->setHeaderHidden((item.style & LVS_NOCOLUMNHEADER) != 0);
            // LVS_SINGLESEL allows one row; otherwise Shift and Ctrl extend the selection.
            view->setSelectionMode((item.style & LVS_SINGLESEL) != 0
                                       ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::ExtendedSelection);
            if ((item.style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0) {
                view->setSortingEnabled(true);
                view->sortByColumn(0, (item.style & LVS_SORTDESCENDING) != 0 ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
                // While sorting is on, header sections cannot be clicked, so the user cannot
                // change the order the style asked for.
                view->header()->setSectionsClickable(false);
            }
            QObject::connect(view, &QTreeWidget::currentItemChanged, &dialog, [&dialog, id] {
                dialog.SendNotification(id, Notification::ItemChanged);
            });
            // itemChanged covers edits to an item's text or check state, and it is reported with
            // the same code as a new current item.
            QObject::connect(view, &QTreeWidget::itemChanged, &dialog, [&dialog, id] {
                dialog.SendNotification(id, Notification::ItemChanged);
            });
            QObject::connect(view->header(), &QHeaderView::sectionClicked, &dialog, [&dialog, id] {
                dialog.SendNotification(id, Notification::HeaderClick);
            });
        }
        QObject::connect(view, &QTreeWidget::itemDoubleClicked, &dialog,
                         [&dialog, id] { dialog.SendNotification(id, Notification::DblClk); });
        return view;
    }
    if (name == kTrackbarClass) {
        kind = ControlKind::Trackbar;
        auto* slider =
            new QSlider((item.style & TBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal, &dialog);
        // The range is 0 to 100 until the program sets its own.
        slider->setRange(0, 100);
        // setStyle does not take ownership, so the style is parented to the slider and is deleted
        // with it.
        auto* style = new TrackbarStyle();
        style->setParent(slider);
        slider->setStyle(style);
        // TBS_NOTICKS is tested first and overrides TBS_BOTH. With neither flag, ticks go below
        // the slider, or to the right of a vertical one.
        slider->setTickPosition((item.style & TBS_NOTICKS) != 0 ? QSlider::NoTicks
                                : (item.style & TBS_BOTH) != 0  ? QSlider::TicksBothSides
                                                                : QSlider::TicksBelow);
        // The dialog hears of the user's moves only, never of the program's, and with the
        // position the move leads to: when an action is announced the slider has moved but
        // its value has not followed yet.
        QObject::connect(slider, &QSlider::actionTriggered, &dialog, [&dialog, slider] {
            dialog.SendHScroll(slider, slider->sliderPosition());
        });
        // On release the value has caught up, so the final position is read from value().
        QObject::connect(slider, &QSlider::sliderReleased, &dialog,
                         [&dialog, slider] { dialog.SendHScroll(slider, slider->value()); });
        return slider;
    }
    if (name == kUpDownClass) {
        kind = ControlKind::UpDown;
        return new UpDownControl(item.style, &dialog);
    }
    if (name == kDateTimeClass) {
        kind = ControlKind::DateTime;
        auto* picker = new QDateTimeEdit(&dialog);
        // Every bit of DTS_TIMEFORMAT must be set for a time picker, which shows 24-hour hours,
        // minutes and seconds; otherwise the picker shows the date.
        bool time = (item.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
        picker->setDisplayFormat(time ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        // Only a date picker without DTS_UPDOWN opens a calendar.
        picker->setCalendarPopup(!time && (item.style & DTS_UPDOWN) == 0);
        return picker;
    }
    // An unknown class name still gets a plain widget, which is marked and placed like any other
    // control.
    kind = ControlKind::Other;
    return new QWidget(&dialog);
}

} // namespace

QWidget* CreateControl(CDialog& dialog, const DialogItem& item)
{
    ControlKind kind = ControlKind::Other;
    QWidget* control = nullptr;
    // Predefined class atoms are tried first. A class given by name goes to MakeNamed, and an
    // unmatched ordinal class becomes a plain widget of kind Other.
    if (item.isAtom(ControlAtom::Button)) {
        control = MakeButton(dialog, item, kind);
    } else if (item.isAtom(ControlAtom::Static)) {
        control = MakeStatic(dialog, item, kind);
    } else if (item.isAtom(ControlAtom::Edit)) {
        control = MakeEdit(dialog, item, kind);
    } else if (item.isAtom(ControlAtom::ListBox)) {
        control = MakeListBox(dialog, item, kind);
    } else if (item.isAtom(ControlAtom::ComboBox)) {
        control = MakeComboBox(dialog, item, kind);
    } else if (item.isAtom(ControlAtom::ScrollBar)) {
        kind = ControlKind::ScrollBar;
        // Style bit 0 chooses a vertical scroll bar; nothing is connected, so it sends no
        // notifications.
        control = new QScrollBar((item.style & 1) != 0 ? Qt::Vertical : Qt::Horizontal, &dialog);
    } else if (!item.windowClass.isOrdinal) {
        control = MakeNamed(dialog, item, kind);
    } else {
        control = new QWidget(&dialog);
    }
    // Marking has to come before SetWindowText, which reads SS_NOPREFIX from the marked style to
    // decide whether "&" is stripped.
    MarkControl(control, item.id, item.style, kind);
    if (kind == ControlKind::Static && !item.title.isOrdinal)
        SetWindowText(control, Text(item));
    // Only statics are labels here. For them WS_BORDER means a one-pixel box, while edits and
    // lists used that style for their own frame.
    if (auto* label = qobject_cast<QLabel*>(control); label && (item.style & WS_BORDER) != 0) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    control->setEnabled((item.style & WS_DISABLED) == 0);
    // A control without WS_VISIBLE stays hidden until the program shows it.
    control->setVisible((item.style & WS_VISIBLE) != 0);
    return control;
}

QRect ControlGeometry(const QWidget* control, const QRect& pixels)
{
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        // The closed box keeps its natural height unless the rectangle is shorter. A 100-pixel
        // rectangle with a 22-pixel hint gives 22; a 15-pixel rectangle gives 15.
        int height = std::min(pixels.height(), combo->sizeHint().height());
        return {pixels.topLeft(), QSize(pixels.width(), height)};
    }
    return pixels;
}

} // namespace quellor
