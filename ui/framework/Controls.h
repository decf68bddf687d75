#pragma once

#include "ui/framework/WindowMessages.h"

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace quellor {

// What a dialog's control is, as its template made it. Qt widgets stand in for the platform's
// controls: QPushButton for push buttons (and push-like check boxes), QCheckBox, QRadioButton,
// QGroupBox, QLabel for statics, QLineEdit for edits, ListBoxControl, QComboBox, QScrollBar,
// QTreeWidget for list views and tree views, QSlider for trackbars, UpDownControl and
// QDateTimeEdit.
enum class ControlKind {
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Edit,
    ListBox,
    ComboBox,
    ScrollBar,
    ListView,
    TreeView,
    Trackbar,
    UpDown,
    DateTime,
    Other,
};

// The id, style and kind a control was made with; a widget not made from a template has none.
std::optional<int> ControlId(const QWidget* control);
std::uint32_t ControlStyle(const QWidget* control);
ControlKind KindOf(const QWidget* control);
void MarkControl(QWidget* control, int id, std::uint32_t style, ControlKind kind);

// The colour request a control's painting makes, if any: statics and trackbars ask as statics,
// buttons of every kind as buttons, edits and pickers as edits, list boxes and combo boxes as
// list boxes, scroll bars as scroll bars. List views, tree views and up-downs ask nothing.
std::optional<CtlColorKind> ColorKindOf(ControlKind kind);

// A window's text as the platform has it: a button's caption, a static's text, an edit's
// content, the selected text of a combo box, a dialog's title. A static without the no-prefix
// style shows "&x" as x, as it would underline it, and "&&" as "&".
void SetWindowText(QWidget* window, const QString& text);
QString GetWindowText(const QWidget* window);

} // namespace quellor
