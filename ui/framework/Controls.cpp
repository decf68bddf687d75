/*
 * Keeps a template control's id, style and kind on the widget itself as Qt dynamic properties, so
 * any code holding the widget can recover them. Widgets never passed to MarkControl read as having
 * no id, style 0 and kind Other. SetWindowText and GetWindowText route text to the property each
 * widget type shows. For statics and plain widgets they also keep the raw text in a property, so
 * GetWindowText returns exactly what was set, prefixes included.
 */
#include "ui/framework/Controls.h"

#include "resources/format/WindowStyles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace quellor {

namespace {

// These names are shared by the setters and getters below; renaming one side alone loses the
// stored value.
constexpr const char* kIdProperty = "quellorControlId";
constexpr const char* kStyleProperty = "quellorControlStyle";
constexpr const char* kKindProperty = "quellorControlKind";
constexpr const char* kTextProperty = "quellorWindowText";

// What a static shows for its text: a single "&" marks the next letter and is not drawn.
QString WithoutPrefixes(const QString& text)
{
    // Worked through, "&&A&b&" keeps one "&", then A, drops the "&" before b and drops the
    // trailing lone "&", giving "&Ab".
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i; // "&&" shows one "&"; "&x" shows x
        } else if (text[i] == QLatin1Char('&')) {
            continue;
        }
        shown += text[i];
    }
    return shown;
}

} // namespace

std::optional<int> ControlId(const QWidget* control)
{
    // A null widget or one never marked has no property and gives nullopt, not id 0.
    QVariant id = control ? control->property(kIdProperty) : QVariant();
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}

std::uint32_t ControlStyle(const QWidget* control)
{
    return control ? control->property(kStyleProperty).toUInt() : 0;
}

ControlKind KindOf(const QWidget* control)
{
    QVariant kind = control ? control->property(kKindProperty) : QVariant();
    // The kind is stored as its integer value and cast back; an unmarked widget counts as Other.
    return kind.isValid() ? static_cast<ControlKind>(kind.toInt()) : ControlKind::Other;
}

void MarkControl(QWidget* control, int id, std::uint32_t style, ControlKind kind)
{
    control->setProperty(kIdProperty, id);
    control->setProperty(kStyleProperty, style);
    control->setProperty(kKindProperty, static_cast<int>(kind));
}

std::optional<CtlColorKind> ColorKindOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::Trackbar:
        return CtlColorKind::Static;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return CtlColorKind::Button;
    case ControlKind::Edit:
    case ControlKind::DateTime:
        return CtlColorKind::Edit;
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
        return CtlColorKind::ListBox;
    case ControlKind::ScrollBar:
        return CtlColorKind::ScrollBar;
    case ControlKind::ListView:
    case ControlKind::TreeView:
    case ControlKind::UpDown:
    case ControlKind::Other:
        break;
    }
    return std::nullopt;
}

void SetWindowText(QWidget* window, const QString& text)
{
    if (!window)
        return;
    if (auto* label = qobject_cast<QLabel*>(window)) {
        // The raw text is stored before stripping, so GetWindowText returns it with its prefixes.
        label->setProperty(kTextProperty, text);
        bool noPrefix = (ControlStyle(label) & style::SS_NOPREFIX) != 0;
        label->setText(noPrefix ? text : WithoutPrefixes(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(window)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(window)) {
        edit->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(window)) {
        group->setTitle(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(window)) {
        // A non-editable combo box ignores the text, because what it shows is its selected item.
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (window->isWindow()) {
        window->setWindowTitle(text);
    } else {
        // Other child widgets keep the text only as a property, which is not drawn.
        window->setProperty(kTextProperty, text);
    }
}

QString GetWindowText(const QWidget* window)
{
    if (!window)
        return {};
    if (auto* label = qobject_cast<const QLabel*>(window)) {
        QVariant raw = label->property(kTextProperty);
        // A label whose text never went through SetWindowText falls back to what it shows.
        return raw.isValid() ? raw.toString() : label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(window))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(window))
        return edit->text();
    if (auto* group = qobject_cast<const QGroupBox*>(window))
        return group->title();
    if (auto* combo = qobject_cast<const QComboBox*>(window))
        return combo->currentText();
    if (window->isWindow())
        return window->windowTitle();
    return window->property(kTextProperty).toString();
}

} // namespace quellor
