#include "ui/framework/Relayout.h"

#include "resources/format/WindowStyles.h"
#include "ui/framework/ControlFactory.h"
#include "ui/framework/Controls.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/ResourceImages.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace quellor {

namespace {

struct Move {
    QPointer<QWidget> control;
    QRect geometry;
};

// Puts the template's content back into the control, by the class the template names.
void UpdateContent(CDialog& window, QWidget* control, const DialogItem& item)
{
    const bool isButton = item.isAtom(ControlAtom::Button);
    const bool isStatic = item.isAtom(ControlAtom::Static);
    if ((isButton || isStatic) && !item.title.isOrdinal) {
        SetWindowText(control, QString::fromStdU16String(item.title.name));
        return;
    }
    if (isStatic && item.title.isOrdinal) {
        auto* label = qobject_cast<QLabel*>(control);
        if (!label)
            return;
        const ResourceSet& resources = window.context().resources();
        if ((item.style & 0x3) == 0x3) {
            int size = static_cast<int>(32 * window.dialogScale() + 0.5);
            QPixmap icon = LoadIconPixmap(resources, item.title.ordinal, size);
            if (!icon.isNull())
                label->setPixmap(icon); // the label lets go of the picture it held
        } else if ((item.style & 0xE) == 0xE) {
            QPixmap bitmap = LoadBitmap(resources, item.title.ordinal);
            if (!bitmap.isNull())
                label->setPixmap(bitmap);
        }
        return;
    }
    if (item.isAtom(ControlAtom::ListBox)) {
        // The list box keeps its selection; it is scrolled into view once the list has its new
        // size (ScrollSelectionIntoView), since scrolling now would measure the old one.
        return;
    }
    if (item.isAtom(ControlAtom::ComboBox)) {
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            int selected = combo->currentIndex();
            if (selected >= 0)
                combo->setCurrentIndex(selected);
        }
    }
}

// A list box whose selected entry a smaller size has pushed out of view shows it again.
void ScrollSelectionIntoView(QWidget* control)
{
    auto* list = qobject_cast<QListWidget*>(control);
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return;
    list->scrollToItem(list->currentItem());
}

} // namespace

bool RelayoutFromTemplate(CDialog& window, int templateId)
{
    // 1. The template from the program's resources.
    auto bytes = window.context().resources().find(ResourceType::Dialog, templateId);
    if (bytes.data() == nullptr)
        return false;
    // 2.-3. The whole template is read and checked before anything moves, so a broken one
    // leaves every control where it was.
    auto dialog = ParseDialogTemplate(bytes);
    if (!dialog)
        return false;
    std::vector<Move> batch;
    batch.reserve(dialog->items.size());
    window.placeLayout({dialog->cx, dialog->cy});

    // 4. Each item in template order.
    bool failed = false;
    int withoutId = 0;
    for (const DialogItem& item : dialog->items) {
        QWidget* control = window.GetDlgItem(item.id);
        if (control) {
            QRect pixels = window.MapDialogRect(QRect(item.x, item.y, item.cx, item.cy));
            batch.push_back({control, ControlGeometry(control, pixels)});
            UpdateContent(window, control, item);
        } else {
            failed = true;
        }
        if (item.id == 0xFFFF)
            ++withoutId;
    }

    // 5. All moves at once: the window paints once, when they are all done.
    const bool updates = window.updatesEnabled();
    window.setUpdatesEnabled(false);
    for (const Move& move : batch) {
        if (move.control)
            move.control->setGeometry(move.geometry);
        else
            failed = true;
    }
    window.setUpdatesEnabled(updates);
    window.setLayoutSize({dialog->cx, dialog->cy});
    for (const Move& move : batch) {
        if (move.control)
            ScrollSelectionIntoView(move.control);
    }

    // 6.
    return !failed && withoutId < 2;
}

bool RelayoutForScreenShape(CDialog& window, const ShapeTemplates& templates)
{
    ScreenShape shape = window.GetScreenShape();
    if (shape == window.layoutShape())
        return false;
    window.setLayoutShape(shape);
    RelayoutFromTemplate(window, templates.TemplateFor(shape));
    return true;
}

} // namespace quellor
