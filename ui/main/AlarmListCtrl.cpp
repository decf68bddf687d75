#include "ui/main/AlarmListCtrl.h"

#include "ui/framework/Dialog.h"
#include "ui/main/AlarmRowDelegate.h"
#include "ui/theme/ThemedControls.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace quellor {

namespace {

constexpr int kAlarmRole = Qt::UserRole;
constexpr int kSortKeyRole = Qt::UserRole + 2;

// An item that remembers its text's width in pixels and the font it was measured in.
class AlarmItem final : public QTreeWidgetItem {
public:
    explicit AlarmItem(const QString& text) : QTreeWidgetItem(QStringList{text}) {}
    int width = 0;
    QString font;
};

// Strictly before in the list's order: earlier in the day, or at the same time with a text that
// sorts first.
bool Before(int key, const QString& text, const QTreeWidgetItem& other)
{
    const int otherKey = other.data(0, kSortKeyRole).toInt();
    if (key != otherKey)
        return key < otherKey;
    return QString::localeAwareCompare(text, other.text(0)) < 0;
}

} // namespace

bool CAlarmListCtrl::Attach(CDialog& dialog, int id)
{
    m_view = dialog.GetDlgItemAs<QTreeWidget>(id);
    if (!m_view)
        return false;
    InitListStyle();
    return true;
}

void CAlarmListCtrl::InitListStyle()
{
    ApplyThemedBehaviour(m_view);
    // One column without header, one row selected at a time, no label editing. The order is
    // kept by InsertItem; the view's own sorting (by text alone, and only later) stays off.
    m_view->setSortingEnabled(false);
    m_view->setColumnCount(1);
    m_view->setHeaderLabels({QStringLiteral("Column")});
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformRowHeights(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setMinimumSectionSize(0);
    if (!m_delegate) {
        m_delegate = new AlarmRowDelegate(m_view);
        m_view->setItemDelegate(m_delegate);
    }
    // Until the main window fits the column to its items, it spans the list.
    m_view->setColumnWidth(0, m_view->viewport()->width());
    m_view->installEventFilter(this);
}

void CAlarmListCtrl::SetImageList(const std::array<QPixmap, 2>& images, double scale)
{
    if (!m_delegate)
        return;
    m_delegate->SetImageList(images, scale);
    m_view->doItemsLayout(); // the rows' height follows the lamps
}

QTreeWidgetItem* CAlarmListCtrl::item(int index) const
{
    if (!m_view || index < 0 || index >= m_view->topLevelItemCount())
        return nullptr;
    return m_view->topLevelItem(index);
}

int CAlarmListCtrl::InsertItem(const QString& text, int image, int sortKey, CAlarm* alarm)
{
    if (!m_view)
        return -1;
    auto* entry = new AlarmItem(text);
    entry->setData(0, AlarmRowDelegate::kImageRole, image);
    entry->setData(0, kSortKeyRole, sortKey);
    entry->setData(0, kAlarmRole, QVariant::fromValue(static_cast<void*>(alarm)));
    // The first item that the new one sorts before.
    int low = 0, high = m_view->topLevelItemCount();
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (Before(sortKey, text, *m_view->topLevelItem(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    const QSignalBlocker quiet(m_view);
    m_view->insertTopLevelItem(low, entry);
    return low;
}

bool CAlarmListCtrl::DeleteItem(int index)
{
    QTreeWidgetItem* entry = item(index);
    if (!entry)
        return false;
    // Qt moves the current item on by itself; the main window decides which item is current
    // next, so the list says nothing of the move.
    const QSignalBlocker quiet(m_view);
    delete entry;
    return true;
}

void CAlarmListCtrl::DeleteAllItems()
{
    if (!m_view)
        return;
    const QSignalBlocker quiet(m_view);
    m_view->clear();
}

int CAlarmListCtrl::GetItemCount() const
{
    return m_view ? m_view->topLevelItemCount() : 0;
}

CAlarm* CAlarmListCtrl::GetAlarm(int index) const
{
    QTreeWidgetItem* entry = item(index);
    return entry ? static_cast<CAlarm*>(entry->data(0, kAlarmRole).value<void*>()) : nullptr;
}

void CAlarmListCtrl::SetAlarm(int index, CAlarm* alarm)
{
    if (QTreeWidgetItem* entry = item(index)) {
        const QSignalBlocker quiet(m_view);
        entry->setData(0, kAlarmRole, QVariant::fromValue(static_cast<void*>(alarm)));
    }
}

int CAlarmListCtrl::FindAlarm(const CAlarm* alarm) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetAlarm(i) == alarm)
            return i;
    }
    return -1;
}

void CAlarmListCtrl::SetCurrentItem(int index)
{
    if (QTreeWidgetItem* entry = item(index))
        m_view->setCurrentItem(entry);
}

int CAlarmListCtrl::GetCurrentItem() const
{
    if (!m_view || !m_view->currentItem())
        return -1;
    return m_view->indexOfTopLevelItem(m_view->currentItem());
}

QString CAlarmListCtrl::GetItemText(int index) const
{
    QTreeWidgetItem* entry = item(index);
    return entry ? entry->text(0) : QString();
}

int CAlarmListCtrl::GetItemImage(int index) const
{
    QTreeWidgetItem* entry = item(index);
    return entry ? entry->data(0, AlarmRowDelegate::kImageRole).toInt() : -1;
}

int CAlarmListCtrl::GetItemTextWidth(int index) const
{
    QTreeWidgetItem* entry = item(index);
    if (!entry)
        return 0;
    auto* remembered = dynamic_cast<AlarmItem*>(entry);
    if (!remembered)
        return m_view->fontMetrics().horizontalAdvance(entry->text(0));
    // Measuring is the costly part of fitting the column to a thousand entries; each entry is
    // measured again only when the list's font changed.
    const QString font = m_view->font().key();
    if (remembered->font != font) {
        remembered->width = m_view->fontMetrics().horizontalAdvance(entry->text(0));
        remembered->font = font;
    }
    return remembered->width;
}

int CAlarmListCtrl::GetColumnWidth() const
{
    return m_view ? m_view->columnWidth(0) : 0;
}

void CAlarmListCtrl::SetColumnWidth(int width)
{
    if (m_view)
        m_view->setColumnWidth(0, width);
}

int CAlarmListCtrl::WidthBesideText() const
{
    return m_delegate && m_view ? m_delegate->WidthBesideText(m_view->fontMetrics()) : 0;
}

bool CAlarmListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The focus rectangle of the current row comes and goes with the list's focus.
    if (watched == m_view &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_view->viewport()->update();
    return QObject::eventFilter(watched, event);
}

} // namespace quellor
