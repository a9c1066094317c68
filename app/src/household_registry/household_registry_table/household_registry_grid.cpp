/*
 * Joins the registry's table widget to its page controller. The table pulls texts, editor kinds,
 * hints, locks and custom painting through a set of callbacks, and its signals carry taps, edits,
 * resizes and deletions back. In the other direction, notifiers on the controller's properties
 * rebuild the columns, refresh the rows and keep the duplicate bubble in step. Staff members are
 * looked up asynchronously when a cell is first painted, then cached for later paints and hints.
 * The bubble and the culture guide hang from cell positions, so a change of layout closes them and
 * opens them anew.
 */
#include "household_registry/household_registry_table/household_registry_grid.h"

#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_pickers.h"
#include "household_registry/household_registry_table/registry_staff.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/registry_values.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/avatars/avatar_color.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/picture_fit.h"
#include "platform/async/clock.h"
#include "platform/async/endable_sleep.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {

constexpr double iconSize = 18;
constexpr double avatarSize = 20;
// Less than avatarSize on purpose: neighbouring avatars overlap by 20 - 15 = 5 px.
constexpr double avatarStep = 15;
const QColor skeletonGrey(0xF1, 0xF1, 0xF1);

// The add button at the cell's left (14 px in) or at its right end (6 px in).
QRectF addIconBox(const QRectF &cell, bool atLeft)
{
    // Painting passes the cell in painter coordinates, hit tests pass it placed at (0, 0); sharing
    // the sum keeps the drawn and the clickable box the same. A cell 200 px wide has its
    // right-hand button at 200 - 6 - 18 = 176.
    const double left = atLeft ? cell.left() + 14 : cell.right() - 6 - iconSize;
    return QRectF(left, cell.center().y() - iconSize / 2, iconSize, iconSize);
}

QRectF autoIconBox(const QRectF &cell)
{
    return QRectF(cell.right() - 6 - 15, cell.bottom() - 6 - 15, 15, 15);
}

void drawAddIcon(QPainter &painter, const QRectF &box, bool black, qreal ratio)
{
    const QPixmap icon = KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), black ? KitColors::black : KitColors::secondaryText}
                             .pixmap(QSize(int(iconSize), int(iconSize)), ratio);
    painter.drawPixmap(box, icon, icon.rect());
}

// The pointer is relative to the cell while the box is in painter coordinates, so it is shifted by
// the cell's corner first. Without a pointer nothing is hovered.
bool hovers(const std::optional<QPointF> &pointer, const QRectF &cell, const QRectF &box)
{
    return pointer && box.contains(*pointer + cell.topLeft());
}

// One look-up of a staff member for the grid that asked; the grid may be gone by the reply.
QCoro::Task<> lookUpUser(QPointer<HouseholdRegistryGrid> grid, QString id,
                         std::function<void(const QString &, std::optional<AdditionalUserDataShort>)> store)
{
    // The hook gets a copy to consume, as id is needed again after the wait to file the answer.
    QString wanted = id;
    std::optional<AdditionalUserDataShort> user = co_await RegistryTableHooks::user(std::move(wanted));
    // The store callback uses the grid without a check of its own, so this test has to stand
    // between the wait and the call.
    if (grid)
        store(id, std::move(user));
}

} // namespace

HouseholdRegistryGrid::HouseholdRegistryGrid(HouseholdRegistryTablePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _table(new ResizableEditableTable(this))
    , _anchor(new QWidget(_table))
    , _pictures(new StaffPictures(this))
{
    // Avatars show initials until their picture arrives; the repaint swaps the picture in.
    connect(_pictures, &StaffPictures::arrived, _table, &ResizableEditableTable::refreshCells);
    // Laid out but never drawn: the sections menu needs a box to hang from.
    _anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_table);

    // The controller goes with the inner page's route; the grid may outlive it by a moment.
    const auto keyOf = [this](int column) {
        // A lost controller or a column outside the list gives an empty key, so the callbacks
        // below need no index check of their own.
        if (!_controller)
            return QString();
        const QList<TableColumnInfo> &columns = _controller->columns.value();
        return column >= 0 && column < columns.size() ? columns.at(column).key : QString();
    };
    ResizableEditableTable::Source source;
    source.text = [this](int row, int column) { return _controller ? displayText(row, column) : QString(); };
    source.editText = [this, keyOf](int row, int column) {
        return _controller ? _controller->cellEditText(row, keyOf(column)) : QString();
    };
    // The first footer cell names the row; the others hold their column's total.
    source.footer = [this, keyOf](int column) {
        if (!_controller)
            return QString();
        return column == 0 ? translate(QStringLiteral("in_total")) : _controller->footerText(keyOf(column));
    };
    // Column 0 is left out because its footer holds the row's label, not a total.
    source.footerMarked = [this, keyOf](int column) {
        return _controller && column > 0 && _controller->rules().hasFooterValue(keyOf(column));
    };
    source.canFocus = [this](int row, int column) { return _controller && _controller->canFocusCell(row, column); };
    source.rowHasData = [this](int row) { return _controller && !_controller->isRowEmpty(row); };
    source.isComputed = [this, keyOf](int column) {
        const QString key = keyOf(column);
        return _controller && (RegistryTableRules::isAutoField(key) || key == _controller->rules().occupancyKey());
    };
    source.editorKind = [this, keyOf](int column) {
        const QString key = keyOf(column);
        // Sub-objects are named by numbers such as 12 or 3.1.
        if (key == RegistryKeys::sectorName)
            return ResizableEditableTable::EditorKind::digitsAndPoints;
        if (_controller && _controller->rules().isDateField(key))
            return ResizableEditableTable::EditorKind::date;
        if (_controller && _controller->rules().isNumericField(key))
            return ResizableEditableTable::EditorKind::number;
        return ResizableEditableTable::EditorKind::text;
    };
    source.paintCell = [this](QPainter &painter, const QRectF &cell, int row, int column, std::optional<QPointF> pointer) {
        return _controller && paintCell(painter, cell, row, column, pointer);
    };
    source.hintAt = [this](int row, int column, QPointF inCell) {
        return _controller ? hintAt(row, column, inCell) : QString();
    };
    source.buttonAt = [this](int row, int column, QPointF inCell) {
        const std::optional<QRectF> box = _controller ? addButtonBox(row, column) : std::nullopt;
        return box && box->contains(inCell);
    };
    source.isLocked = [this, keyOf](int row, int column) {
        // An empty row never counts as locked; the lock is for filled rows whose cell may not be
        // edited.
        return _controller && !_controller->isRowEmpty(row) && !_controller->canEditCell(row, keyOf(column));
    };
    source.isRowMarked = [this](int row) { return _controller && _controller->isRowMarkedNotSaved(row); };
    source.rowMarkHint = translate(QStringLiteral("registry_row_not_saved"));
    // The source is moved away here, so each callback has to be set above this line.
    _table->setSource(std::move(source));
    connect(_table, &ResizableEditableTable::rowMarkTapped, this, [this](int row) {
        if (_controller)
            _controller->retryRowSave(row);
    });
    connect(_table, &ResizableEditableTable::cellTapped, this, &HouseholdRegistryGrid::tapCell);
    connect(_table, &ResizableEditableTable::addColumnRequested, this, [this] {
        if (_onAddColumn)
            _onAddColumn();
    });

    // Numbers and texts are stored as typed; a date only once it is complete and left.
    connect(_table, &ResizableEditableTable::cellEdited, this, [this, keyOf](int row, int column, const QString &text) {
        if (_controller && !_controller->rules().isDateField(keyOf(column)))
            _controller->setCellValue(keyOf(column), text, row);
    });
    connect(_table, &ResizableEditableTable::cellCommitted, this, [this, keyOf](int row, int column, const QString &text) {
        // The mirror of the test above: a key goes through one of the two signals, not both. A
        // half-typed date such as "12.0" therefore does not reach the controller from cellEdited.
        if (_controller && _controller->rules().isDateField(keyOf(column)))
            _controller->setCellValue(keyOf(column), text, row);
    });
    connect(_table, &ResizableEditableTable::columnResized, this, [this, keyOf](int column, double width) {
        if (_controller)
            _controller->resizeColumn(column, width);
    });
    connect(_table, &ResizableEditableTable::deleteRowRequested, this, &HouseholdRegistryGrid::confirmDeletion);

    // The notifier handles are kept in members because a Qt property notifier unsubscribes when it
    // is destroyed.
    _columnsNotifier = controller.columns.addNotifier([this] { rebuildColumns(); });
    _rowsNotifier = controller.rowsRevision.addNotifier([this] {
        if (!_controller)
            return;
        // The row count goes first so the repaint covers the new rows; the bubble comes last,
        // since its conditions read the same rows.
        _table->setRowCount(int(_controller->rows().size()));
        _table->refreshCells();
        syncDuplicateBubble();
    });
    _hintNotifier = controller.cultureDuplicateHintRow.addNotifier([this] { syncDuplicateBubble(); });
    _deletingNotifier = controller.isDeletingRow.addNotifier([this] {
        // The dialog's button follows the controller's flag for as long as the frame exists, so
        // the spinner ends with the deletion however it was started.
        if (_deleteDialogFrame && _controller)
            _deleteDialogFrame->setLoading(_controller->isDeletingRow.value());
    });
    const QPointer<HouseholdRegistryGrid> self(this);
    // The controller keeps this handler and may outlast the grid, hence the weak pointer. False
    // tells it that the guide was not taken up.
    controller.setCultureGuideHandler([self] { return self && self->showCultureGuide(); });
    // Notifiers report later changes, not the present value, so the first fill has to be made by
    // hand.
    rebuildColumns();
}

HouseholdRegistryGrid::~HouseholdRegistryGrid()
{
    closeOverlays();
}

// The bubble and the guide point at cells of this grid: they go with it.
void HouseholdRegistryGrid::closeOverlays()
{
    if (_duplicateBubble)
        _duplicateBubble->close();
    _duplicateBubble = nullptr;
    // The controller's hint row stays as it is, so syncDuplicateBubble can open the bubble again
    // at the next show.
    _bubbleRow.reset();
    if (_cultureGuide)
        _cultureGuide->close();
    _cultureGuide = nullptr;
}

// Leaving the page takes both overlays along. On return, showEvent restores the bubble through
// syncDuplicateBubble and lets the controller offer the guide again.
void HouseholdRegistryGrid::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    closeOverlays();
}

void HouseholdRegistryGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followLayout();
}

void HouseholdRegistryGrid::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    followLayout();
}

bool HouseholdRegistryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The window can change size while this widget keeps its own geometry, and no resizeEvent
    // would come then. The event is only observed; the window still receives it.
    if (watched == _watchedWindow && event->type() == QEvent::Resize)
        followLayout();
    return QWidget::eventFilter(watched, event);
}

// Once the window's layout has settled, the bubble and the guide are put under their cells
// again, or closed when their cell is out of sight.
void HouseholdRegistryGrid::followLayout()
{
    // With no overlay open there is nothing to move. The pending flag folds a burst of events into
    // one pass: a resize and a move in the same turn of the event loop place the overlays once.
    if ((!_duplicateBubble && !_cultureGuide) || _followPending)
        return;
    _followPending = true;
    const QPointer<HouseholdRegistryGrid> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before placing, so that a layout change set off by placeOverlays can schedule a
        // further pass.
        self->_followPending = false;
        self->placeOverlays();
    });
}

// Overlays are not shifted but closed and opened anew at the cell's present rectangle.
void HouseholdRegistryGrid::placeOverlays()
{
    if (!isVisible()) {
        closeOverlays();
        return;
    }
    if (_duplicateBubble) {
        // syncDuplicateBubble leaves an open bubble for the same row alone, so it has to be closed
        // and forgotten first or it would stay at its old place.
        _duplicateBubble->close();
        _duplicateBubble = nullptr;
        _bubbleRow.reset();
        syncDuplicateBubble();
    }
    if (_cultureGuide) {
        // The message is read off the open guide, so this must happen before it closes.
        const QString text = RegistryPickers::guideText(_cultureGuide);
        _cultureGuide->close();
        _cultureGuide = nullptr;
        const int column = sectionsColumn();
        // The guide belongs to the first row's culture cell. With no such column or an empty first
        // row it simply stays closed.
        if (column < 0 || !_controller || _controller->isRowEmpty(0))
            return;
        const QRectF cell = _table->cellRect(0, column);
        // The cell is measured in table coordinates: in a table 800 px wide, a cell from 820 to
        // 960 lies off to the right and gets no guide. A cell partly in view still counts.
        if (cell.right() < 0 || cell.left() > _table->width())
            return;
        _cultureGuide = RegistryPickers::showCultureGuide(_table, cell.toRect(), text);
    }
}

// Gives -1 when the controller is gone or the column is not among those shown; callers test for
// that before they ask for a cell rectangle.
int HouseholdRegistryGrid::sectionsColumn() const
{
    if (!_controller)
        return -1;
    const QList<TableColumnInfo> &columns = _controller->columns.value();
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).key == RegistryKeys::sectionIds)
            return c;
    return -1;
}

QString HouseholdRegistryGrid::columnKey(int column) const
{
    if (!_controller)
        return {};
    const QList<TableColumnInfo> &columns = _controller->columns.value();
    return column >= 0 && column < columns.size() ? columns.at(column).key : QString();
}

QStringList HouseholdRegistryGrid::sectionNamesOf(int row) const
{
    QStringList names;
    if (!_controller || row < 0 || row >= _controller->rows().size())
        return names;
    const QStringList ids = RegistryValues::toIdList(_controller->rows().at(row)->value(RegistryKeys::sectionIds));
    // The names follow the area's order, not the order of the stored ids, and ids the area does
    // not know drop out. With ids [7, 3] and an area listing 3 before 7, the name of 3 comes
    // first.
    for (const RegistryTableHooks::Section &section : RegistryTableHooks::areaSections())
        if (ids.contains(section.id))
            names.append(section.name);
    return names;
}

QStringList HouseholdRegistryGrid::staffIdsOf(int row) const
{
    QStringList ids;
    if (!_controller || row < 0 || row >= _controller->rows().size())
        return ids;
    const QJsonValue staff = _controller->rows().at(row)->value(RegistryKeys::staff);
    if (!staff.isArray())
        return RegistryValues::toIdList(staff);
    // An entry may be a bare id string or an object carrying an id; entries of another kind are
    // passed over.
    for (const QJsonValue &entry : staff.toArray()) {
        if (entry.isString()) {
            ids.append(entry.toString());
        } else if (entry.isObject()) {
            // The id may be a string, a number or a boolean. Numbers are written with up to 17
            // significant digits, enough to keep a double's exact value, and 42 comes out as "42",
            // which is the form the user cache is keyed by.
            const QJsonValue id = entry.toObject().value(QStringLiteral("id"));
            if (id.isString())
                ids.append(id.toString());
            else if (id.isDouble())
                ids.append(QString::number(id.toDouble(), 'g', 17));
            else if (id.isBool())
                ids.append(id.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }
    return ids;
}

void HouseholdRegistryGrid::tapCell(int row, int column, QPointF inCell)
{
    if (!_controller || row < 0 || row >= _controller->rows().size())
        return;
    const QString key = columnKey(column);
    if (key.isEmpty())
        return;
    // Handled before the isRowEmpty test below, which would otherwise turn this tap away.
    if (key == RegistryKeys::sectorName && row == _controller->firstEmptyRowIndex()) {
        // Only the add button asks for the number of rows; the rest of the cell is blank.
        if (const std::optional<QRectF> box = addButtonBox(row, column); box && box->contains(inCell))
            RegistryPickers::showAddRowsDialog(*_controller);
        return;
    }
    if (_controller->isRowEmpty(row) || !_controller->canEditCell(row, key))
        return;
    if (key == RegistryKeys::sectionIds) {
        // One anchor serves all rows, so it has to sit on the tapped cell before the picker opens
        // from it.
        _anchor->setGeometry(_table->cellRect(row, column).toRect());
        RegistryPickers::openSectionPicker(_anchor, *_controller, row);
    } else if (key == RegistryKeys::staff) {
        RegistryPickers::showStaffPicker(*_controller, row);
    }
}

// True means the cell is fully drawn here; false leaves it to the table's own text. The controller
// is used unchecked, as the source callback tests it before calling.
bool HouseholdRegistryGrid::paintCell(QPainter &painter, const QRectF &cell, int row, int column,
                                      std::optional<QPointF> pointer)
{
    const QString key = columnKey(column);
    const qreal ratio = devicePixelRatioF();
    if (key == RegistryKeys::sectorName && row == _controller->firstEmptyRowIndex()) {
        const QRectF box = addIconBox(cell, true);
        drawAddIcon(painter, box, hovers(pointer, cell, box), ratio);
        return true;
    }
    if (_controller->isRowEmpty(row))
        return false;
    if (key == RegistryKeys::sectionIds) {
        const QStringList names = sectionNamesOf(row);
        if (names.isEmpty()) {
            const QRectF box = addIconBox(cell, true);
            drawAddIcon(painter, box, hovers(pointer, cell, box), ratio);
            return true;
        }
        const QRectF box = addIconBox(cell, false);
        // The text runs from 14 px inside the cell to 6 px before the button: in a cell 200 px
        // wide at x = 0 the button starts at 176, which leaves 176 - 6 - 14 = 156 px.
        KitText::drawLine(painter, QRectF(cell.left() + 14, cell.top(), box.left() - 6 - cell.left() - 14, cell.height()),
                          KitText::style(KitColors::black, 14, 300), cultureLabel(names), Qt::AlignLeft | Qt::AlignVCenter);
        drawAddIcon(painter, box, hovers(pointer, cell, box), ratio);
        return true;
    }
    if (!_controller->canEditCell(row, key))
        return false; // the locked text, in grey
    if (key == RegistryKeys::staff) {
        paintStaff(painter, cell, row, pointer);
        return true;
    }
    if (RegistryTableRules::isAutoField(key)) {
        const QString text = _controller->cellText(row, key);
        // The 24 px kept free on the right hold the mark, which takes 15 px plus its 6 px margin.
        KitText::drawLine(painter, cell.adjusted(14, 0, -24, 0), KitText::style(KitColors::black, 14, 300), text,
                          Qt::AlignLeft | Qt::AlignVCenter);
        const QPixmap mark = KitIcon{KitIcons::generating, KitColors::secondaryText}.pixmap(QSize(15, 15), ratio);
        painter.drawPixmap(autoIconBox(cell), mark, mark.rect());
        return true;
    }
    return false;
}

// Draws one of three states: the add button alone without staff, grey placeholders while a member
// is still unknown, or overlapping avatars with a badge for the rest.
void HouseholdRegistryGrid::paintStaff(QPainter &painter, const QRectF &cell, int row, std::optional<QPointF> pointer)
{
    const QStringList ids = staffIdsOf(row);
    const qreal ratio = devicePixelRatioF();
    if (ids.isEmpty()) {
        // Grey, black while the pointer is on it, as the other add buttons.
        const QRectF box = addIconBox(cell, true);
        drawAddIcon(painter, box, hovers(pointer, cell, box), ratio);
        return;
    }
    const QRectF add = addIconBox(cell, false);
    bool waiting = false;
    QList<AdditionalUserDataShort> users;
    for (const QString &id : ids) {
        // A missing entry means no answer yet, while an entry holding nullopt means the look-up
        // ended without a user. The latter is left out of the avatars and does not keep the cell
        // waiting.
        const auto known = _users.constFind(id);
        if (known == _users.constEnd())
            waiting = true;
        else if (known->has_value())
            users.append(**known);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (waiting) {
        // One unanswered id holds back the whole cell. Asking from within a paint is harmless when
        // repeated, since requestUsers skips ids that are cached or under way.
        requestUsers(ids);
        painter.setPen(Qt::NoPen);
        painter.setBrush(skeletonGrey);
        // There are two placeholders however many ids the row has, at 14 and 14 + 25 = 39 px from
        // the cell's left edge.
        for (int i = 0; i < 2; ++i)
            painter.drawRoundedRect(QRectF(cell.left() + 14 + i * (avatarSize + 5), cell.center().y() - avatarSize / 2,
                                           avatarSize, avatarSize),
                                    4, 4);
        drawAddIcon(painter, add, true, ratio);
        return;
    }
    // The loop below indexes users by this count, so it must not exceed the list's size.
    const int shown = RegistryStaff::visibleAvatarCount(int(users.size()));
    const TextStyle initialStyle = KitText::style(Qt::white, 10, 500);
    double x = cell.left() + 14;
    for (int i = 0; i < shown; ++i) {
        const AdditionalUserDataShort &user = users.at(i);
        // In a cell at x = 0 the avatars start at 14, 29, 44 and so on, each later one covering
        // the edge of the one before.
        const QRectF box(x + i * avatarStep, cell.center().y() - avatarSize / 2, avatarSize, avatarSize);
        QLinearGradient gradient = AvatarColor::fromId(user.id);
        // The gradient is stretched over this avatar's own box, corner to corner; its points are
        // in painter coordinates and differ for each avatar.
        gradient.setStart(box.topLeft());
        gradient.setFinalStop(box.bottomRight());
        // The initial until the picture is here, and for good when it cannot be loaded.
        if (const QImage *picture = _pictures->picture(user.avatarUrl)) {
            // The circular clip must not reach the next avatar or the badge, so the painter's
            // state is put back afterwards. Intersecting keeps whatever clip the table had already
            // set.
            painter.save();
            QPainterPath circle;
            circle.addEllipse(box);
            painter.setClipPath(circle, Qt::IntersectClip);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(centredPictureRect(picture->size(), box, Qt::KeepAspectRatioByExpanding), *picture);
            painter.restore();
            // The ring is drawn after the restore, as the circular clip would cut off its outer
            // half.
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box);
            continue;
        }
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(gradient);
        painter.drawEllipse(box);
        // A missing or blank name leaves a plain coloured circle; "anna" gives "A".
        const QString name = user.name.value_or(QString()).trimmed();
        KitText::drawLine(painter, box, initialStyle, name.isEmpty() ? QString() : name.left(1).toUpper(), Qt::AlignCenter);
    }
    const QString more = RegistryStaff::moreBadge(int(users.size()));
    if (!more.isEmpty()) {
        const TextStyle badgeStyle = KitText::style(KitColors::black, 10, 400);
        // The badge is at least as wide as an avatar and grows with its text: 18 px of text gives
        // 24 px, 9 px of text stays at 20.
        const double width = std::max(avatarSize, KitText::metrics(badgeStyle).horizontalAdvance(more) + 6);
        // It starts 4 px after the last avatar. With three shown from x = 14 that is 14 + 2 * 15 +
        // 20 + 4 = 68.
        const QRectF badge(x + (shown - 1) * avatarStep + avatarSize + 4, cell.center().y() - avatarSize / 2, width, avatarSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(skeletonGrey);
        painter.drawRoundedRect(badge, 4, 4);
        KitText::drawLine(painter, badge, badgeStyle, more, Qt::AlignCenter);
    }
    drawAddIcon(painter, add, hovers(pointer, cell, add), ratio);
}

void HouseholdRegistryGrid::requestUsers(const QStringList &ids)
{
    const QPointer<HouseholdRegistryGrid> self(this);
    for (const QString &id : ids) {
        // Repaints call this again and again while answers are awaited; the two sets keep it to
        // one look-up per id.
        if (_users.contains(id) || _pendingUsers.contains(id))
            continue;
        // Marked before the look-up is created, because a QCoro task starts running at once.
        // Marked afterwards, an immediate answer would leave the id pending for good.
        _pendingUsers.insert(id);
        launch(lookUpUser(self, id,
                          [self](const QString &user, std::optional<AdditionalUserDataShort> data) {
                              self->_pendingUsers.remove(user);
                              // An answer without a user is stored as well, so the same id is not
                              // asked for again while this grid lives.
                              self->_users.insert(user, std::move(data));
                              self->_table->refreshCells();
                          }),
               QStringLiteral("registryStaffUser"));
    }
}

QString HouseholdRegistryGrid::hintAt(int row, int column, QPointF inCell) const
{
    const QString key = columnKey(column);
    // The pointer arrives relative to the cell, so only the cell's size matters and its corner is
    // put at the origin.
    const QRectF cell(QPointF(0, 0), _table->cellRect(row, column).size());
    if (key == RegistryKeys::sectorName && row == _controller->firstEmptyRowIndex())
        return addIconBox(cell, true).contains(inCell) ? translate(QStringLiteral("add_another_subobject")) : QString();
    if (_controller->isRowEmpty(row))
        return {};
    if (key == RegistryKeys::sectionIds) {
        const QStringList names = sectionNamesOf(row);
        // The button's side depends on whether the cell is empty, exactly as in paintCell; a
        // change in one place needs the other two, here and in addButtonBox.
        if (addIconBox(cell, names.isEmpty()).contains(inCell))
            return translate(QStringLiteral("add_crop"));
        // The cell itself shows just the first name and a count, so the hint lists them all, one
        // to a line.
        return names.join(u'\n');
    }
    if (!_controller->canEditCell(row, key))
        return {};
    if (key == RegistryKeys::staff) {
        const QStringList ids = staffIdsOf(row);
        if (addIconBox(cell, ids.isEmpty()).contains(inCell))
            return translate(QStringLiteral("add_employee"));
        if (ids.isEmpty())
            return {};
        QList<AdditionalUserDataShort> users;
        // Members not yet looked up, or not found, are left out; the hint starts no look-up
        // itself.
        for (const QString &id : ids)
            if (const auto known = _users.constFind(id); known != _users.constEnd() && known->has_value())
                users.append(**known);
        return RegistryStaff::namesTooltip(users);
    }
    if (RegistryTableRules::isAutoField(key) && autoIconBox(cell).contains(inCell))
        return translate(QStringLiteral("auto_field_message"));
    return {};
}

// The box is in cell coordinates, and nullopt means the cell has no add button. The table's
// buttonAt and the tap on the first empty row both rely on it.
std::optional<QRectF> HouseholdRegistryGrid::addButtonBox(int row, int column) const
{
    if (!_controller || row < 0 || row >= _controller->rows().size())
        return std::nullopt;
    const QString key = columnKey(column);
    const QRectF cell(QPointF(0, 0), _table->cellRect(row, column).size());
    if (key == RegistryKeys::sectorName && row == _controller->firstEmptyRowIndex())
        return addIconBox(cell, true);
    if (_controller->isRowEmpty(row))
        return std::nullopt;
    if (key == RegistryKeys::sectionIds)
        return addIconBox(cell, sectionNamesOf(row).isEmpty());
    // A locked staff cell is painted as plain text without a button, so it must not report one.
    if (key == RegistryKeys::staff && _controller->canEditCell(row, key))
        return addIconBox(cell, staffIdsOf(row).isEmpty());
    return std::nullopt;
}

void HouseholdRegistryGrid::syncDuplicateBubble()
{
    if (!_controller)
        return;
    const std::optional<int> row = _controller->cultureDuplicateHintRow.value();
    const int column = sectionsColumn();
    // The bubble needs a hinted row that has crops to copy, the crops column on screen and at
    // least one sub-object still without crops.
    const bool visible = row && column >= 0 && !sectionNamesOf(*row).isEmpty() && _controller->hasEmptyCultureSubobjects(*row);
    // When the hint moves from row 2 to row 5, this closes the bubble at row 2 and the code below
    // opens one at row 5. For an unchanged row the open bubble stays.
    if (!visible || _bubbleRow != row) {
        // Hidden by the state, not by the user: no dismissal.
        if (_duplicateBubble)
            _duplicateBubble->close();
        _duplicateBubble = nullptr;
        _bubbleRow.reset();
    }
    if (!visible || _duplicateBubble || !isVisible())
        return;
    // The buttons act on the controller alone and hold it weakly, so a tap after it has gone does
    // nothing.
    const QPointer<HouseholdRegistryTablePageController> owner = _controller;
    const int source = *row;
    const QRect cell = _table->cellRect(source, column).toRect();
    _bubbleRow = row;
    _duplicateBubble = RegistryPickers::showDuplicateBubble(
        _table, cell, translate(QStringLiteral("duplicate_to_all_subobjects")),
        [owner, source] {
            if (owner)
                owner->duplicateSectionsToEmptySubobjects(source);
        },
        [owner] {
            if (owner)
                owner->dismissDuplicateHint();
        });
}

void HouseholdRegistryGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The grid may have been moved to another window between two shows, so the filter is taken off
    // the old window before it goes onto the new one.
    if (window() != _watchedWindow) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    syncDuplicateBubble();
    if (_controller)
        _controller->offerCultureGuide();
}

// True means the wait for the cell has begun, not that the guide is on screen; it may still end
// without one.
bool HouseholdRegistryGrid::showCultureGuide()
{
    if (!RegistryTableHooks::registryTabShown() || !isVisible())
        return false;
    const QPointer<HouseholdRegistryGrid> self(this);
    const QString text = translate(QStringLiteral("registry_section_guide"));
    // The first culture cell may not be laid out yet: ask again for up to two seconds.
    auto wait = [](QPointer<HouseholdRegistryGrid> grid, QString message) -> QCoro::Task<> {
        for (int attempt = 0; attempt < 40; ++attempt) {
            // A grid or controller that has gone ends the wait for good, whereas the conditions
            // below may still change and lead to another try.
            if (const bool slept = co_await sleepWhileAlive(grid, std::chrono::milliseconds(50)); !slept || !grid || !grid->_controller)
                co_return;
            const int column = grid->sectionsColumn();
            if (column < 0 || grid->_controller->isRowEmpty(0) || !grid->isVisible())
                continue;
            const QRectF cell = grid->_table->cellRect(0, column);
            if (cell.right() < 0 || cell.left() > grid->_table->width())
                continue;
            grid->_cultureGuide = RegistryPickers::showCultureGuide(grid->_table, cell.toRect(), message);
            co_return;
        }
    };
    // The grid and the message are passed as parameters because those live in the coroutine's
    // frame; captures would end with the lambda when this function returns.
    launch(wait(self, text), QStringLiteral("registryCultureGuide"));
    return true;
}

void HouseholdRegistryGrid::rebuildColumns()
{
    if (!_controller)
        return;
    QList<ResizableEditableTable::Column> columns;
    for (const TableColumnInfo &info : _controller->columns.value()) {
        ResizableEditableTable::Column column;
        column.title = info.title;
        column.width = info.width;
        column.iconHeader = info.iconHeader;
        // A key without metadata keeps an empty header hint, as does one whose metadata names no
        // hint.
        if (const RegistryFieldMeta *meta = RegistryTableRules::metaFor(info.key))
            column.hint = meta->hintKey.isEmpty() ? QString() : translate(meta->hintKey);
        columns.append(column);
    }
    _table->setColumns(columns);
    _table->setRowCount(int(_controller->rows().size()));
    _table->refreshCells();
}

QString HouseholdRegistryGrid::cultureLabel(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    // Three names become the first one followed by " +2". The shortening is applied to the
    // finished label, count included.
    const QString label = names.size() == 1 ? names.first() : names.first() + QStringLiteral(" +") + QString::number(names.size() - 1);
    return RegistryValues::middleEllipsis(label);
}

// Crops are stored as ids and need their names looked up; other cells take the controller's text.
// The controller must be present, but an index out of range just gives an empty text.
QString HouseholdRegistryGrid::displayText(int row, int column) const
{
    const QList<TableColumnInfo> &columns = _controller->columns.value();
    if (column < 0 || column >= columns.size() || row < 0 || row >= _controller->rows().size())
        return {};
    const QString &key = columns.at(column).key;
    if (key == RegistryKeys::sectionIds)
        return cultureLabel(sectionNamesOf(row));
    return _controller->cellText(row, key);
}

void HouseholdRegistryGrid::confirmDeletion(int row)
{
    // An empty row has nothing to delete, and a second request is ignored while the dialog is
    // still open.
    if (!_controller || _controller->isRowEmpty(row) || (_deleteDialog && !_deleteDialog->isClosed()))
        return;
    // The name may be stored as text or as a number; going through a variant turns both into text,
    // so 12 and "12" read alike.
    const QString name = _controller->rows().at(row)->value(RegistryKeys::sectorName).toVariant().toString().trimmed();
    // A nameless sub-object is shown by its position counted from 1: row index 4 appears as 5.
    const QString shownName = name.isEmpty() ? QString::number(row + 1) : name;
    const QPointer<HouseholdRegistryTablePageController> controller = _controller;
    const QPointer<HouseholdRegistryGrid> self(this);
    // The dialog stays, its button loading, until the deletion has its answer.
    auto deleteThenClose = [](QPointer<HouseholdRegistryTablePageController> owner, QPointer<HouseholdRegistryGrid> grid,
                              int index) -> QCoro::Task<> {
        co_await owner->deleteRow(index);
        // The user may have cancelled, or the grid may have gone, during the wait, so both are
        // tested again before closing.
        if (grid && grid->_deleteDialog && !grid->_deleteDialog->isClosed())
            grid->_deleteDialog->close();
    };
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [controller, self, row, deleteThenClose] {
                // A second press while a deletion is running is ignored, so one confirmation
                // cannot remove two rows.
                if (controller && self && !controller->isDeletingRow.value())
                    launch(deleteThenClose(controller, self, row), QStringLiteral("deleteRegistryRow"));
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("delete")),
        .title = translate(QStringLiteral("delete_subobject_title")),
        .description = translate(QStringLiteral("delete_subobject_description"), {{QStringLiteral("subobjectName"), shownName}}),
        .isLoading = _controller->isDeletingRow.value(),
    };
    // Two handles are kept: the returned one to close the dialog, and the frame set inside the
    // builder so that the isDeletingRow notifier can switch its loading state.
    _deleteDialog = showKitDialog([self, params] {
        auto *dialog = new RedButtonCustomDialog(params);
        if (self)
            self->_deleteDialogFrame = dialog;
        return dialog;
    });
}
