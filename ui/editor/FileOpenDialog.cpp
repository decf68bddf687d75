// The sound file picker as a window: making it, its layout and views, the splitter, the toolbar
// and ending. Its folders and files are in FileOpenFiles.cpp.

#include "ui/editor/FileOpenDialog.h"

#include "resources/ResourceIds.h"
#include "resources/StringIds.h"

#include "core/Localization.h"
#include "editor/FileFilters.h"
#include "resources/format/ResourceFormats.h"
#include "ui/editor/SortArrowHeader.h"
#include "ui/editor/SortedColumnDelegate.h"
#include "ui/framework/ResourceImages.h"
#include "ui/framework/WaitCursor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quellor {

namespace {

// Least height, before scaling, that layoutSplit leaves both to the folder tree above the divider
// and to the file list below the filter box.
constexpr int kMinimumPaneHeight = 20; // pixels at the handheld's size

} // namespace

// The divider's starting height set here is only provisional; OnInitDialog recomputes it once the
// title strip, toolbar and filter box have sizes.
CFileOpenDialog::CFileOpenDialog(WindowContext& context, QWidget* parent)
    : CTitledDialog(IDD_FILE_OPEN, context, parent),
      m_dateFormat(context.device().locale().shortDateFormat()),
      m_dateFormatter(context.device().locale())
{
    m_title = text(IDS_FILE_OPEN);
    m_splitterY = scaled(100);
}

CFileOpenDialog::~CFileOpenDialog()
{
    // The controls outlive this part of the window by a moment: nothing they say on their way
    // out may reach the handlers.
    for (QObject* control : std::initializer_list<QObject*>{m_tree.get(), m_list.get(), m_header})
        if (control)
            QObject::disconnect(control, nullptr, this, nullptr);
}

QString CFileOpenDialog::text(int id) const
{
    return QString::fromStdString(LoadLocalizedString(id, context().languageOffset()));
}

// Rounds to the nearest pixel, halves away from zero: at a scale of 1.25, scaled(6) is 7.5, which
// becomes 8; at 1.5, scaled(100) is 150.
int CFileOpenDialog::scaled(int pixels) const
{
    return static_cast<int>(std::lround(pixels * dialogScale()));
}

void CFileOpenDialog::DeclareMessageMap(MessageMap& map)
{
    CTitledDialog::DeclareMessageMap(map);
    map.onMessage(Message::Size, this, &CFileOpenDialog::OnSize)
        .onCommand(ID_PICKER_OK, this, &CFileOpenDialog::OnOkCommand)
        .onCommand(ID_PICKER_CANCEL, this, &CFileOpenDialog::OnCancelCommand)
        .onCommand(ID_VIEW_SPLIT, this, &CFileOpenDialog::OnViewSplit)
        .onCommand(ID_VIEW_FOLDERS, this, &CFileOpenDialog::OnViewFolders)
        .onCommand(ID_VIEW_FILES, this, &CFileOpenDialog::OnViewFiles)
        .onNotify(IDC_FILTER, Notification::SelChange, this, &CFileOpenDialog::OnFilterChosen)
        .onLButtonDown(this, &CFileOpenDialog::OnLButtonDown)
        .onMouseMove(this, &CFileOpenDialog::OnMouseMove)
        .onLButtonUp(this, &CFileOpenDialog::OnLButtonUp);
}

void CFileOpenDialog::DoDataExchange()
{
    m_tree.Attach(*this, IDC_FOLDER_TREE);
    m_combo.Attach(*this, IDC_FILTER);
    m_list.Attach(*this, IDC_FILE_LIST);
    // With any control missing, no signals are connected; OnInitDialog, OnSize and switchView test
    // the same three controls and stop early.
    if (!m_tree || !m_combo || !m_list)
        return;

    // The tree and the list tell which item changed; their handlers need to know.
    connect(m_tree.get(), &QTreeWidget::itemExpanded, this, &CFileOpenDialog::OnItemExpanded);
    // Only the new current item is passed on; the previous item, which the signal also carries, is
    // dropped.
    connect(m_tree.get(), &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnFolderChosen(current); });
    connect(m_list.get(), &QTreeWidget::itemChanged, this, &CFileOpenDialog::OnItemChanged);
    connect(m_list.get(), &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnItemDoubleClicked(item); });

    // The list's own header is replaced by one that can draw sort arrow images; the list is its
    // parent, so the header is destroyed with the list.
    m_header = new SortArrowHeader(m_list.get());
    m_list->setHeader(m_header);
    connect(m_header, &QHeaderView::sectionClicked, this, &CFileOpenDialog::OnHeaderClicked);
    // Each cell's background comes from columnBackground for its column, looked up at paint time
    // through this delegate.
    m_list->setItemDelegate(new SortedColumnDelegate(
        [this](int column) { return columnBackground(column); }, m_list.get()));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

bool CFileOpenDialog::OnInitDialog()
{
    // Shows the busy cursor for as long as this set-up runs, including listing the first folder.
    WaitCursor wait;
    CTitledDialog::OnInitDialog();
    if (!m_tree || !m_combo || !m_list || !createToolbar())
        return true; // the window shows what it has and can still be ended

    // The filter string is split into names and patterns. The names fill the box in their order,
    // the first is chosen to start, and m_filterIndex is kept equal to the box's index.
    const FileFilters filters = ParseFileFilters(m_filter);
    m_filterNames = filters.names;
    m_filterPatterns = filters.patterns;
    for (const std::string& name : m_filterNames)
        m_combo->addItem(QString::fromStdString(name));
    // The descriptions list their patterns: the closed box shows their start, the open list
    // shows them whole.
    m_combo->view()->setMinimumWidth(m_combo->view()->sizeHintForColumn(0) +
                                     m_combo->view()->verticalScrollBar()->sizeHint().width());
    m_combo->setCurrentIndex(0);
    m_filterIndex = 0;

    setMouseTracking(true); // for the splitter's cursor
    // The divider starts 100 pixels down, or higher where the screen is low, so that the list
    // below it has room for a few files.
    const int top = m_titleStrip.m_height + 1;
    // Lowest y the divider could take with the gap and the filter box still inside the client
    // area.
    const int below = clientArea().bottom() + 1 - scaled(6) - m_combo->sizeHint().height();
    // Example at scale 1: top 21 and below 321 give min(100, 21 + 300 * 2 / 5 = 141) = 100; on a
    // low screen, below 181 gives 21 + 64 = 85.
    m_splitterY = std::min(scaled(100), top + (below - top) * 2 / 5);
    // OnSize then clamps the divider, places the panes for the current view and sizes the columns.
    OnSize();

    // The root is the folder item with the empty path, shown as "/" and opened at once.
    QTreeWidgetItem* root = insertFolderItem(nullptr, std::string(), m_icons.root());
    root->setText(0, QStringLiteral("/"));
    root->setExpanded(true);

    m_list->setColumnCount(3);
    m_list->setHeaderLabels({text(IDS_COLUMN_NAME), text(IDS_COLUMN_SIZE), text(IDS_COLUMN_DATE)});
    m_list->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_list->headerItem()->setTextAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStretchLastSection(false);
    setColumnWidths();

    // Sounds live in the user's music folder, not at the root: the picker opens there.
    std::string start = context().device().shell().musicFolder();
    // An empty music folder path falls back to the root.
    showFolder(start.empty() ? std::string("/") : start);

    // The bitmap holds three 16-pixel squares side by side; each is cut out and scaled to the
    // screen. If the bitmap fails to load, all three stay null pixmaps.
    QImage arrows =
        WithMaskColour(LoadBitmapImage(context().resources(), IDB_HEADER_ARROWS), 0xFF00FF);
    std::array<QPixmap, 3> images;
    for (int i = 0; i < 3 && !arrows.isNull(); ++i) {
        QImage one = arrows.copy(i * 16, 0, 16, 16);
        images[static_cast<std::size_t>(i)] = QPixmap::fromImage(
            one.scaled(scaled(16), scaled(16), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_header->setImages(images);
    for (int column = 0; column < 3; ++column)
        m_header->setImage(column, headerArrow(column));
    updateToolbarStates();
    return true;
}

// --- Toolbar ---------------------------------------------------------------------------------

bool CFileOpenDialog::createToolbar()
{
    auto layout =
        ParseToolbarResource(context().resources().find(ResourceType::Toolbar, IDR_PICKER_TOOLBAR));
    QImage strip = LoadBitmapImage(context().resources(), IDR_PICKER_TOOLBAR);
    // Without both the layout and its picture strip, no toolbar is made, and OnInitDialog stops
    // before filling the filter box or the folder tree.
    if (!layout || strip.isNull())
        return false;
    strip = WithMaskColour(strip, 0xFF00FF);

    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(scaled(layout->buttonWidth), scaled(layout->buttonHeight)));
    m_toolbar->setMovable(false);
    // Counts pictures, not commands. Separators take no picture, so for commands A, 0, B, A's
    // picture starts at x 0 and B's at one button width.
    int image = 0;
    for (int command : layout->commands) {
        if (command == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        QImage picture =
            strip.copy(image * layout->buttonWidth, 0, layout->buttonWidth, layout->buttonHeight);
        ++image;
        QAction* action = m_toolbar->addAction(
            QIcon(QPixmap::fromImage(picture.scaled(m_toolbar->iconSize(), Qt::KeepAspectRatio,
                                                    Qt::FastTransformation))),
            QString());
        // Only OK and Cancel get text; every other button is a bare picture.
        if (command == ID_PICKER_OK)
            action->setText(text(IDS_OK));
        else if (command == ID_PICKER_CANCEL)
            action->setText(text(IDS_CANCEL));
        // The three view commands toggle, and updateToolbarStates checks the one that matches the
        // current view.
        action->setCheckable(command == ID_VIEW_SPLIT || command == ID_VIEW_FOLDERS ||
                             command == ID_VIEW_FILES);
        // Each press goes through SendCommand with the button's id, the same id that
        // DeclareMessageMap ties to a handler.
        connect(action, &QAction::triggered, this, [this, command] { SendCommand(command); });
        // Kept by command id for the state queries and updates below.
        m_actions[command] = action;
    }
    m_toolbar->show();
    return true;
}

bool CFileOpenDialog::isCommandEnabled(int command) const
{
    // A command with no button counts as disabled, and in the next method as unchecked.
    auto it = m_actions.find(command);
    return it != m_actions.end() && it->second->isEnabled();
}

bool CFileOpenDialog::isCommandChecked(int command) const
{
    auto it = m_actions.find(command);
    return it != m_actions.end() && it->second->isChecked();
}

void CFileOpenDialog::updateToolbarStates()
{
    const std::pair<int, bool> checks[] = {{ID_VIEW_SPLIT, m_viewMode == SplitView},
                                           {ID_VIEW_FOLDERS, m_viewMode == FoldersOnly},
                                           {ID_VIEW_FILES, m_viewMode == FilesOnly}};
    for (auto [command, checked] : checks) {
        if (auto it = m_actions.find(command); it != m_actions.end())
            it->second->setChecked(checked);
    }
    if (auto it = m_actions.find(ID_PICKER_OK); it != m_actions.end())
        it->second->setEnabled(m_hasSelection);
}

// --- Layout ----------------------------------------------------------------------------------

QRect CFileOpenDialog::clientArea() const
{
    // The toolbar sits at the window's bottom, so its hinted height is cut from the client area;
    // without a toolbar, the whole window is used.
    QRect client = rect();
    if (m_toolbar)
        client.setBottom(client.bottom() - m_toolbar->sizeHint().height());
    return client;
}

void CFileOpenDialog::layoutSplit(const QRect& client)
{
    const int top = m_titleStrip.m_height + 1;
    const int gap = scaled(6);
    const int comboHeight = m_combo->sizeHint().height();
    // The divider stays where both panes keep some room: dragged beyond the window, the list
    // could not be reached again to drag it back.
    const int lowest = client.bottom() + 1 - gap - comboHeight - scaled(kMinimumPaneHeight);
    // Example at scale 1: a title height of 20, a client bottom of 299 and a filter box 24 high
    // give top 21 and lowest 300 - 6 - 24 - 20 = 250, so the divider is held between 41 and 250.
    m_splitterY = std::max(top + scaled(kMinimumPaneHeight), std::min(m_splitterY, lowest));

    // The tree runs from the title strip down to the divider, the filter box sits below the gap,
    // and the list runs from under the box to the client bottom.
    m_treeRect = QRect(client.left(), top, client.width(), m_splitterY - top);
    m_comboRect = QRect(client.left(), m_splitterY + gap, client.width(), comboHeight);
    const int listTop = m_comboRect.bottom() + 1;
    m_listRect = QRect(client.left(), listTop, client.width(), client.bottom() + 1 - listTop);
}

void CFileOpenDialog::applyView()
{
    // Only places and shows the controls. Each case reads the rectangles layoutSplit last
    // computed, and an unknown mode changes nothing.
    switch (m_viewMode) {
    case SplitView:
        m_tree->setGeometry(m_treeRect);
        m_combo->setGeometry(m_comboRect);
        m_list->setGeometry(m_listRect);
        m_tree->show();
        m_combo->show();
        m_list->show();
        break;
    case FoldersOnly:
        // The tree takes the whole height from its top to the list's bottom.
        m_tree->setGeometry(QRect(m_treeRect.left(), m_treeRect.top(), m_listRect.width(),
                                  m_listRect.bottom() - m_treeRect.top() + 1));
        m_tree->show();
        m_list->hide();
        m_combo->hide();
        break;
    case FilesOnly: {
        m_tree->hide();
        // The filter box moves up to where the tree began, and the list fills the rest.
        m_combo->setGeometry(
            QRect(m_treeRect.left(), m_treeRect.top(), m_listRect.width(), m_comboRect.height()));
        const int listTop = m_treeRect.top() + m_comboRect.height();
        m_list->setGeometry(QRect(m_listRect.left(), listTop, m_listRect.width(),
                                  m_listRect.bottom() - listTop + 1));
        m_combo->show();
        m_list->show();
        break;
    }
    default:
        break;
    }
}

void CFileOpenDialog::OnSize()
{
    if (!m_tree || !m_combo || !m_list)
        return;
    if (m_toolbar) {
        const int height = m_toolbar->sizeHint().height();
        m_toolbar->setGeometry(0, this->height() - height, width(), height);
    }
    layoutSplit(clientArea());
    // The view stays as it was: a rotation in the folders-only view keeps the tree at full height.
    applyView();
    setColumnWidths();
    update();
}

void CFileOpenDialog::setColumnWidths()
{
    if (!m_list || !m_header || m_list->columnCount() < 3)
        return;
    // The size and the date get what their longest texts need, with room for the sort arrow
    // beside their titles; the name gets the rest of the list's width.
    const QFontMetrics metrics(m_list->font());
    const int padding = scaled(12);
    const int arrow = scaled(18);
    CDateFormatter sample(context().device().locale());
    // A fixed sample date whose formatted text, in the locale's short format, stands for the
    // widest date.
    sample.SetDate(OleDate::fromFields(2026, 12, 28, 23, 59, 59));
    const QString widestDate = QString::fromStdString(sample.Format(m_dateFormat));
    // Size and date columns each get their widest sample text or their title plus arrow room,
    // whichever is wider, plus padding; for example, a title of 40 + 18 against a sample of 35
    // gives 58 + 12 = 70.
    const int size = std::max(metrics.horizontalAdvance(QStringLiteral("1023K")),
                              metrics.horizontalAdvance(text(IDS_COLUMN_SIZE)) + arrow) +
                     padding;
    const int date = std::max(metrics.horizontalAdvance(widestDate),
                              metrics.horizontalAdvance(text(IDS_COLUMN_DATE)) + arrow) +
                     padding;
    m_header->setMinimumSectionSize(scaled(20));
    m_header->setSectionResizeMode(0, QHeaderView::Stretch);
    m_header->resizeSection(1, size);
    m_header->resizeSection(2, date);
}

// --- Views -----------------------------------------------------------------------------------

void CFileOpenDialog::switchView(int view)
{
    if (!m_tree || !m_combo || !m_list)
        return;
    const int previous = m_viewMode;
    m_viewMode = view;
    applyView();
    // The folders-only view chooses folders without listing them; the list catches up now.
    if (previous == FoldersOnly && view != FoldersOnly)
        listFolder();
    // Column widths and the toolbar's check marks follow the new view.
    setColumnWidths();
    updateToolbarStates();
    update();
}

void CFileOpenDialog::OnViewSplit()
{
    switchView(SplitView);
}

void CFileOpenDialog::OnViewFolders()
{
    switchView(FoldersOnly);
}

void CFileOpenDialog::OnViewFiles()
{
    switchView(FilesOnly);
}

// --- Splitter --------------------------------------------------------------------------------

void CFileOpenDialog::OnLButtonDown(QPoint point)
{
    // Dragging works only in the split view.
    if (m_viewMode != SplitView || !m_tree)
        return;
    m_dragging = true;
    // The grab point's distance from the divider, kept so the divider does not jump: pressing at y
    // 105 with the divider at 100 gives 5, and moving to 150 then puts the divider at 145.
    m_dragOffset = point.y() - m_splitterY;
}

void CFileOpenDialog::OnMouseMove(QPoint point)
{
    if (!m_dragging) {
        // The divider band is the gap from the tree's bottom to the filter box, scaled(6) tall, so
        // the cursor changes only there.
        const bool onDivider = m_viewMode == SplitView && point.y() >= m_splitterY &&
                               point.y() <= m_splitterY + scaled(6);
        setCursor(onDivider ? Qt::SplitVCursor : Qt::ArrowCursor);
        return;
    }
    moveSplitter(point.y() - m_dragOffset);
}

void CFileOpenDialog::OnLButtonUp(QPoint)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    update();
}

void CFileOpenDialog::moveSplitter(int y)
{
    // Stored unclamped; layoutSplit brings it back into range at once.
    m_splitterY = y;
    layoutSplit(clientArea());
    applyView();
    setColumnWidths();
    // repaint paints at once rather than queuing, so the divider lines keep pace with the pointer.
    repaint();
}

void CFileOpenDialog::PaintContents(QPainter& painter)
{
    // Only the split view has a divider to draw.
    if (m_viewMode != SplitView)
        return;
    const int right = rect().right();
    // Two lines mark the top and bottom of the divider's gap, across the full width.
    painter.drawLine(0, m_splitterY, right, m_splitterY);
    painter.drawLine(0, m_splitterY + scaled(6), right, m_splitterY + scaled(6));
}

// --- Ending ----------------------------------------------------------------------------------

void CFileOpenDialog::OnOkCommand()
{
    EndDialog(IDOK);
}

void CFileOpenDialog::OnCancelCommand()
{
    EndDialog(IDCANCEL);
}

} // namespace quellor
