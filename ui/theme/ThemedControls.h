#pragma once

#include "ui/framework/Dialog.h"
#include "ui/framework/UpDownControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSlider>
#include <QTreeWidget>

namespace quellor {

// Makes a control behave as the program's themed controls do: a tap reaches the control's own
// handling straight away, and tap and hold raises no context menu, on the control or on any of
// its parts (the edit inside a combo box or a time picker).
void ApplyThemedBehaviour(QWidget* control);

// The themed control classes, one generic wrapper for all ten. A dialog attaches a member to
// its control in DoDataExchange; from then on the member reaches the control's widget and the
// widget behaves as above. Attaching fails when the dialog has no control with the id or the
// control is of another kind.
template <class Widget> class CMyControl {
public:
    bool Attach(const CDialog& dialog, int id)
    {
        m_id = id;
        m_widget = dialog.GetDlgItemAs<Widget>(id);
        if (m_widget)
            ApplyThemedBehaviour(m_widget);
        return m_widget != nullptr;
    }

    Widget* get() const { return m_widget; }
    Widget* operator->() const { return m_widget; }
    explicit operator bool() const { return m_widget != nullptr; }
    int id() const { return m_id; }

private:
    QPointer<Widget> m_widget;
    int m_id = 0;
};

using CMyButton = CMyControl<QAbstractButton>; // push buttons, check boxes, radio buttons
using CMyComboBox = CMyControl<QComboBox>;
using CMyDateTimeCtrl = CMyControl<QDateTimeEdit>; // its format notifications stay inside it
using CMyEdit = CMyControl<QLineEdit>;
using CMyListBox = CMyControl<QListWidget>;
using CMyListCtrl = CMyControl<QTreeWidget>; // a list view
using CMySlider = CMyControl<QSlider>;
using CMySpinButton = CMyControl<UpDownControl>;
using CMyStatic = CMyControl<QLabel>;
using CMyTreeCtrl = CMyControl<QTreeWidget>;

} // namespace quellor
