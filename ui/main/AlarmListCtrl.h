#pragma once

#include "ui/main/AlarmRowDelegate.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>

class QTreeWidget;
class QTreeWidgetItem;

namespace quellor {

class CAlarm;
class CDialog;

// The alarm list of the main window: a one-column list without header whose rows are drawn by
// AlarmRowDelegate, with typed accessors that treat each item's data as a CAlarm record. The
// records belong to the main window; the list never creates or destroys one.
//
// Items are kept in order by the alarms' time of day, then by their text, so that "10:00:00"
// follows "7:30:00" and "1:00:00 PM" follows "7:30:00 AM" whatever the time format. The current
// item (at most one) is the list's current item; -1 stands for none.
class CAlarmListCtrl final : public QObject {
    Q_OBJECT
public:
    CAlarmListCtrl() = default;

    // Binds the list to the dialog's list view control and sets it up (InitListStyle). False
    // when the dialog has no list view with the id.
    bool Attach(CDialog& dialog, int id);
    QTreeWidget* view() const { return m_view; }

    // The list's small images: 0 for an inactive alarm, 1 for an active one.
    void SetImageList(const std::array<QPixmap, 2>& images, double scale);

    // Adds an item at its place in the order and returns its index. `sortKey` is the alarm's
    // second of the day.
    int InsertItem(const QString& text, int image, int sortKey, CAlarm* alarm);
    // Removes the item (its record is not touched). False for an index out of range.
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const;

    // The record of an item; none for an index out of range.
    CAlarm* GetAlarm(int index) const;
    void SetAlarm(int index, CAlarm* alarm);
    // The first item whose record is `alarm`, or -1.
    int FindAlarm(const CAlarm* alarm) const;

    // Makes the item current (nothing for an index out of range); the list tells the dialog.
    void SetCurrentItem(int index);
    int GetCurrentItem() const;

    QString GetItemText(int index) const;
    int GetItemImage(int index) const;
    // The item text's width in pixels in the list's font, measured once per item and font.
    int GetItemTextWidth(int index) const;

    int GetColumnWidth() const;
    void SetColumnWidth(int width);
    // The room a row needs beside its text (the lamp and the margins), in pixels.
    int WidthBesideText() const;
    AlarmRowDelegate* delegate() const { return m_delegate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitListStyle();
    QTreeWidgetItem* item(int index) const;

    QPointer<QTreeWidget> m_view;
    QPointer<AlarmRowDelegate> m_delegate;
};

} // namespace quellor
