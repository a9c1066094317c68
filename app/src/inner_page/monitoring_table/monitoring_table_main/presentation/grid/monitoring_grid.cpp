#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace monitoring_geometry;

namespace {

const QColor highlightColor{0xFFF6F6F6u};
const QColor hintColor{0xFFDCDCDCu};

// The grid's texts are laid out once, not on every paint (see monitoring_grid_text.h).
void drawGridLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
                  Qt::Alignment alignment = Qt::AlignCenter)
{
    monitoring_grid_text::drawLine(painter, box, style, text, alignment);
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

MonitoringEditableCell::Direction directionOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return MonitoringEditableCell::Direction::left;
    case Qt::Key_Right:
        return MonitoringEditableCell::Direction::right;
    case Qt::Key_Up:
        return MonitoringEditableCell::Direction::up;
    default:
        return MonitoringEditableCell::Direction::down;
    }
}

bool isEditableKind(MonitoringCellKind kind)
{
    return kind == MonitoringCellKind::number || kind == MonitoringCellKind::text || kind == MonitoringCellKind::time
        || kind == MonitoringCellKind::timeRange;
}

QString hintOf(MonitoringCellKind kind)
{
    if (kind == MonitoringCellKind::time)
        return QStringLiteral("00:00");
    if (kind == MonitoringCellKind::timeRange)
        return QStringLiteral("00:00-00:00");
    return {};
}

// Where a cell's photo sign stands (15 × 15 at 4 from the bottom right corner) with the
// margin around it that the pointer may hover or press.
QRectF photoSignArea(const QRectF &cell)
{
    return {cell.right() - 23, cell.bottom() - 23, 23, 23};
}

// The "A" of a value filled in automatically, left of the photo sign when there is one.
QRectF automaticMarkerRect(const QRectF &cell, bool hasPhotos)
{
    return {cell.right() - (hasPhotos ? 31 : 6) - 13, cell.bottom() - 4 - 13, 13, 13};
}

QRectF weatherIconRect(const QRectF &cell)
{
    return {cell.left() + 8, cell.center().y() - 10, 20, 20};
}

// The marker drawn once per size and pixel ratio: most automatic cells show it, and its
// letter's font was looked up again for every cell of every paint.
void paintAutomaticMarker(QPainter &painter, const QRectF &marker)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    static QImage drawn;
    if (drawn.isNull() || drawn.deviceIndependentSize() != marker.size() || drawn.devicePixelRatio() != ratio) {
        drawn = QImage((marker.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter onMarker(&drawn);
        const QRectF box(QPointF(0, 0), marker.size());
        onMarker.setRenderHint(QPainter::Antialiasing);
        onMarker.setPen(Qt::NoPen);
        onMarker.setBrush(KitColors::lavender);
        onMarker.drawEllipse(box);
        drawGridLine(onMarker, box, KitText::style(KitColors::purple, 9, 400), QStringLiteral("A"));
    }
    painter.drawImage(marker.topLeft(), drawn);
}

void paintInfoSign(QPainter &painter, const QRectF &sign)
{
    KitIcon{QStringLiteral(":/assets/images/inner_warmhouse_page/grey_info_icon.svg"), KitColors::secondaryText}.paint(
        painter, sign);
}

QString weatherTooltipKey(WeatherCondition condition)
{
    return u"weather_condition_"_qs + enumWire(condition) + u"_tooltip"_qs;
}

constexpr double titleLeftPadding = 24;
constexpr double titleRightPadding = 16;
constexpr double infoSignSide = 12;
constexpr double infoSignGap = 8;

TextStyle cellStyle(const QString &parameterKey, const QColor &color = KitColors::black)
{
    return KitText::style(color, parameterKey == monitoring_keys::daylightPeriod ? 10 : 14, 300);
}

} // namespace

// --- the editable cell ---

MonitoringEditableCell::MonitoringEditableCell(MonitoringCellKind kind, const QString &committedText, QWidget *parent)
    : QLineEdit(parent)
    , _kind(kind)
    , _committedText(committedText)
{
    setObjectName(QString::fromLatin1(editorName));
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(hintOf(kind));
    setStyleSheet(QStringLiteral("QLineEdit { background: #F4F4FD; border: none; padding: 0; }"));
    // The stored text goes in before the formatters, which judge typing, not stored values.
    setText(committedText);
    LineEditFormatting::Formatters formatters;
    if (kind == MonitoringCellKind::number)
        formatters.append(std::make_shared<MonitoringNumericInputFormatter>(false));
    else if (kind == MonitoringCellKind::time)
        formatters.append(std::make_shared<MonitoringTimeInputFormatter>(MonitoringTimeInputKind::time));
    else if (kind == MonitoringCellKind::timeRange)
        formatters.append(std::make_shared<MonitoringTimeInputFormatter>(MonitoringTimeInputKind::timeRange));
    if (!formatters.isEmpty())
        LineEditFormatting::attach(this, formatters);
}

void MonitoringEditableCell::setCommittedText(const QString &text)
{
    if (text == _committedText)
        return;
    _committedText = text;
    if (!hasFocus())
        setText(text);
}

void MonitoringEditableCell::focusFromKeyboard()
{
    setFocus(Qt::TabFocusReason);
    holdCaretAtEnd();
}

void MonitoringEditableCell::focusFromPointer(const QPoint &point)
{
    setFocus(Qt::MouseFocusReason);
    setCursorPosition(cursorPositionAt(point));
}

void MonitoringEditableCell::holdCaretAtEnd()
{
    // Selecting the text on focus and a scroll that moves the cell can both put the caret
    // elsewhere; it goes back to the end now and on the next turns, unless a newer focus
    // came meanwhile.
    const int generation = ++_caretGeneration;
    const auto toEnd = [this, generation] {
        if (generation == _caretGeneration && hasFocus()) {
            deselect();
            setCursorPosition(int(text().size()));
        }
    };
    toEnd();
    QTimer::singleShot(0, this, toEnd);
    QTimer::singleShot(32, this, toEnd);
}

std::optional<QString> MonitoringEditableCell::submitText(MonitoringCellKind kind, const QString &text)
{
    const QString trimmed = text.trimmed();
    switch (kind) {
    case MonitoringCellKind::number:
        if (!MonitoringNumericInputFormatter(false).isSubmitReady(trimmed))
            return std::nullopt;
        return trimmed.isEmpty() ? QString() : formatMonitoringValueText(trimmed);
    case MonitoringCellKind::time:
    case MonitoringCellKind::timeRange: {
        if (trimmed.isEmpty())
            return QString();
        const MonitoringTimeInputFormatter &formatter = kind == MonitoringCellKind::time
            ? MonitoringTimeInputFormatter::time()
            : MonitoringTimeInputFormatter::timeRange();
        if (!formatter.isSubmitReady(trimmed))
            return std::nullopt;
        return formatter.normalizeSubmittedValue(trimmed);
    }
    default:
        // A text cell holds what a parameter without values yet is typed as: a number in it
        // is stored with one decimal like in a number cell, any other text as typed.
        return formatMonitoringValueText(trimmed);
    }
}

QString MonitoringEditableCell::displayText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value)
{
    if (!value)
        return {};
    QString raw = value->rawValue.trimmed();
    if (raw.isEmpty() && value->numericValue)
        raw = formatMonitoringNumber(*value->numericValue);
    if (kind == MonitoringCellKind::time)
        return formatMonitoringTimeText(raw, MonitoringTimeInputKind::time);
    if (kind == MonitoringCellKind::timeRange)
        return formatMonitoringTimeText(raw, MonitoringTimeInputKind::timeRange);
    return formatMonitoringValueText(raw);
}

QString MonitoringEditableCell::editorText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value)
{
    if (!value)
        return {};
    QString raw = value->rawValue.trimmed();
    if (raw.isEmpty() && value->numericValue)
        raw = QString::number(*value->numericValue);
    // Times are typed in their colon form; numbers and texts as stored, so that the editor
    // never offers a rounded copy that leaving the cell would save.
    if (kind == MonitoringCellKind::time || kind == MonitoringCellKind::timeRange)
        return displayText(kind, value);
    return raw;
}

bool MonitoringEditableCell::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress
        || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isArrow(key->key())) {
            // Every arrow leaves the cell, repeats included, whatever the modifiers (Shift,
            // the keypad's); none moves the caret or selects.
            if (event->type() == QEvent::KeyPress)
                emit navigate(directionOf(key->key()));
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            clearFocus();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void MonitoringEditableCell::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    commit();
}

void MonitoringEditableCell::commit()
{
    if (_committing)
        return;
    _committing = true;
    // A cell whose text the user did not change sends nothing: the stored value stays as
    // it is, however it is shown.
    const std::optional<QString> submitted =
        text().trimmed() == _committedText ? std::nullopt : submitText(_kind, text());
    if (submitted)
        emit committed(*submitted);
    else
        setText(_committedText);
    _committing = false;
}

void MonitoringEditableCell::mousePressEvent(QMouseEvent *event)
{
    _hadFocusAtPress = hasFocus();
    QLineEdit::mousePressEvent(event);
}

void MonitoringEditableCell::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (_hadFocusAtPress && text().trimmed() == _committedText) {
        _hadFocusAtPress = false;
        emit tappedWhileFocused();
    }
}

// --- the photo bubble ---

MonitoringPhotoBubble::MonitoringPhotoBubble(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    hide();
}

void MonitoringPhotoBubble::setPhotos(const QList<TaskPhoto> &photos)
{
    const QList<TaskPhoto> shown = photos.mid(0, maxPreviewPhotos);
    QStringList locations;
    for (const TaskPhoto &photo : shown)
        locations.append(photo.preview().location);
    if (locations != _locations || shown.size() != _photos.size()) {
        _locations = locations;
        _photos = shown;
        _images = QList<QImage>(_photos.size());
        const quint64 generation = ++_generation;
        for (int i = 0; i < _photos.size(); ++i) {
            loadMonitoringPhotoImage(_photos[i], this, [this, i, generation](const QImage &image) {
                if (generation != _generation)
                    return;
                _images[i] = croppedToFill(image, QSize(previewPhotoSide, previewPhotoSide));
                update();
            });
        }
    }
    if (_photos.isEmpty()) {
        resize(photoBubbleSize(false).toSize());
    } else {
        // The padding and the border around the photos, 8 apart.
        const int count = int(_photos.size());
        resize(2 * 5 + count * previewPhotoSide + (count - 1) * 8, 2 * 5 + previewPhotoSide);
    }
    update();
}

int MonitoringPhotoBubble::loadedImageCount() const
{
    return int(std::count_if(_images.begin(), _images.end(), [](const QImage &image) { return !image.isNull(); }));
}

void MonitoringPhotoBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_photos.isEmpty()) {
        // The add action: a plus and "Add photo" on light grey.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFFF1F1F1u));
        painter.drawRoundedRect(box, 8, 8);
        const QRectF icon(16, (height() - 14) / 2.0, 14, 14);
        painter.setPen(QPen(KitColors::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(icon.center().x(), icon.top()), QPointF(icon.center().x(), icon.bottom()));
        painter.drawLine(QPointF(icon.left(), icon.center().y()), QPointF(icon.right(), icon.center().y()));
        drawGridLine(painter, QRectF(icon.right() + 8, 0, width() - icon.right() - 8 - 16, height()),
                          KitText::style(KitColors::black, 14, 400), translate(QStringLiteral("add_photo_action")),
                          Qt::AlignVCenter | Qt::AlignLeft);
        return;
    }
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(box, 12, 12);
    for (int i = 0; i < _photos.size(); ++i) {
        const QRectF tile(5 + i * (previewPhotoSide + 8), 5, previewPhotoSide, previewPhotoSide);
        QPainterPath clip;
        clip.addRoundedRect(tile, 8, 8);
        painter.save();
        painter.setClipPath(clip);
        painter.fillRect(tile, KitColors::inactive);
        if (!_images[i].isNull())
            painter.drawImage(tile.topLeft(), _images[i]);
        painter.restore();
        painter.setPen(KitColors::border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(tile, 8, 8);
    }
}

void MonitoringPhotoBubble::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void MonitoringPhotoBubble::enterEvent(QEnterEvent *)
{
    emit hovered(true);
}

void MonitoringPhotoBubble::leaveEvent(QEvent *)
{
    emit hovered(false);
}

// --- the grid ---

MonitoringGrid::MonitoringGrid(MonitoringTableController &controller, QScrollBar *horizontal,
                               MonitoringResponsiveLayout layout, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _horizontal(horizontal)
    , _layout(layout)
    , _bubble(new MonitoringPhotoBubble(this))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    _bubbleHide.setSingleShot(true);
    _bubbleHide.setInterval(140);
    connect(&_bubbleHide, &QTimer::timeout, this, [this] {
        if (!_pointerOnCell && !_pointerOnBubble)
            showBubbleFor(std::nullopt);
        syncFocusedPhotoBubble();
    });
    connect(_bubble, &MonitoringPhotoBubble::hovered, this, [this](bool inside) {
        _pointerOnBubble = inside;
        if (inside)
            _bubbleHide.stop();
        else
            scheduleBubbleHide();
    });
    connect(&_controller, &MonitoringTableController::cellEditRefused, this, &MonitoringGrid::offerRefusedCell);
    connect(_bubble, &MonitoringPhotoBubble::pressed, this, [this] {
        if (!_bubbleCell)
            return;
        const Cell cell = *_bubbleCell;
        _pointerOnCell = _pointerOnBubble = false;
        showBubbleFor(std::nullopt);
        _controller.clearFocusedPhotoCell();
        emit openPhotoDialog(parameterKeyOf(cell.entry), _days.value(cell.day));
    });
    if (_horizontal)
        connect(_horizontal, &QScrollBar::valueChanged, this, [this] {
            placeEditor();
            showBubbleFor(std::nullopt);
            syncFocusedPhotoBubble();
            _hint.hide();
            update();
        });
    rebuild();
    // Values, focus and hover redraw; the rows and days rebuild the entries.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.viewVersion.value();
        (void)_controller.rows.value();
        (void)_controller.days.value();
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
}

MonitoringGrid::~MonitoringGrid() = default;

QString MonitoringGrid::weekdayKey(const QDate &day)
{
    static const QStringList keys{u"monday"_qs,   u"tuesday"_qs, u"wednesday"_qs, u"thursday"_qs,
                                  u"friday"_qs,   u"saturday"_qs, u"sunday"_qs};
    return keys.value(day.dayOfWeek() - 1);
}

void MonitoringGrid::rebuild()
{
    ++_rebuilds;
    _rows = _controller.rows.value();
    _days = _controller.days.value();
    QList<RowInfo> infos;
    for (const MonitoringRow &row : _rows)
        infos.append({row.type == MonitoringRowType::categoryHeader, row.title});
    _entries = bodyEntries(infos);
    _yOffset = std::clamp(_yOffset, 0.0, maxVerticalOffset());
    pinnedTitle = monitoring_geometry::pinnedTitle(_entries, _yOffset);
}

void MonitoringGrid::refresh()
{
    _today = _controller.monitoringToday();
    if (_rows.size() != _controller.rows.value().size() || _days != _controller.days.value()) {
        rebuild();
    } else {
        // Same shape: titles and kinds may still follow the values.
        _rows = _controller.rows.value();
    }
    if (_horizontal) {
        const int max = int(std::ceil(std::max(0.0, rightContentWidth() - visibleRightWidth())));
        _horizontal->setRange(0, max);
        _horizontal->setPageStep(int(visibleRightWidth()));
        _horizontal->setSingleStep(int(scrollbarStep));
    }
    // The cell being edited keeps its editor by its parameter and day.
    if (_editor) {
        const auto cell = focusedCell();
        if (!cell || !isEditable(*cell)) {
            closeEditor();
        } else {
            _editor->setCommittedText(MonitoringEditableCell::editorText(
                _editor->kind(), _controller.getValue(_editorParameter, _editorDay)));
            placeEditor();
        }
    }
    syncFocusedPhotoBubble();
    update();
}

double MonitoringGrid::bodyTop() const
{
    return headerHeight + (_entries.isEmpty() ? emptyRowHeight : rowHeight);
}

double MonitoringGrid::bodyHeight() const
{
    return bodyViewportHeight(height(), int(_entries.size()));
}

double MonitoringGrid::rightLeft() const
{
    return _layout.leftColumnWidth;
}

double MonitoringGrid::maxVerticalOffset() const
{
    return std::max(0.0, _entries.size() * rowHeight - bodyHeight());
}

void MonitoringGrid::setVerticalOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxVerticalOffset());
    if (clamped != _yOffset)
        _hint.hide(); // the row under a resting pointer is another one now
    _yOffset = clamped;
    pinnedTitle = monitoring_geometry::pinnedTitle(_entries, _yOffset);
    placeEditor();
    showBubbleFor(std::nullopt);
    syncFocusedPhotoBubble();
    update();
}

double MonitoringGrid::horizontalOffset() const
{
    return _horizontal ? _horizontal->value() : 0;
}

double MonitoringGrid::rightContentWidth() const
{
    return _days.size() * dayColumnWidth + _layout.averageColumnWidth + _trailing;
}

void MonitoringGrid::setTrailingSpace(double space)
{
    _trailing = space;
    refresh();
}

double MonitoringGrid::visibleRightWidth() const
{
    return std::max(0.0, width() - rightLeft());
}

const MonitoringRow *MonitoringGrid::rowOf(int entry) const
{
    if (entry < 0 || entry >= _entries.size())
        return nullptr;
    const int index = _entries[entry].rowIndex;
    return index >= 0 && index < _rows.size() ? &_rows[index] : nullptr;
}

QString MonitoringGrid::parameterKeyOf(int entry) const
{
    const MonitoringRow *row = rowOf(entry);
    return row ? row->key : QString();
}

bool MonitoringGrid::isEditable(Cell cell) const
{
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator || cell.day < 0 || cell.day >= _days.size())
        return false;
    if (!isEditableKind(row->indicator->kind))
        return false;
    return !row->indicator->isAutomatic || _controller.isManualValue(row->key, _days[cell.day]);
}

std::optional<MonitoringGrid::Cell> MonitoringGrid::neighbour(Cell from, MonitoringEditableCell::Direction direction) const
{
    Cell next = from;
    while (true) {
        switch (direction) {
        case MonitoringEditableCell::Direction::left:
            --next.day;
            break;
        case MonitoringEditableCell::Direction::right:
            ++next.day;
            break;
        case MonitoringEditableCell::Direction::up:
            --next.entry;
            break;
        case MonitoringEditableCell::Direction::down:
            ++next.entry;
            break;
        }
        if (next.day < 0 || next.day >= _days.size() || next.entry < 0 || next.entry >= _entries.size())
            return std::nullopt;
        if (isEditable(next))
            return next;
    }
}

QRectF MonitoringGrid::cellRect(Cell cell) const
{
    return {rightLeft() + cell.day * dayColumnWidth - horizontalOffset(), bodyTop() + cell.entry * rowHeight - _yOffset,
            dayColumnWidth, rowHeight};
}

std::optional<MonitoringGrid::Cell> MonitoringGrid::cellAt(QPointF point) const
{
    if (point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight() || point.x() < rightLeft())
        return std::nullopt;
    const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
    const int day = int(std::floor((point.x() - rightLeft() + horizontalOffset()) / dayColumnWidth));
    if (entry < 0 || entry >= _entries.size() || day < 0 || day >= _days.size())
        return std::nullopt;
    return Cell{entry, day};
}

QString MonitoringGrid::cellText(Cell cell) const
{
    if (_editor && focusedCell() == cell)
        return _editor->text();
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator || cell.day < 0 || cell.day >= _days.size())
        return {};
    return MonitoringEditableCell::displayText(row->indicator->kind, _controller.getValue(row->key, _days[cell.day]));
}

std::optional<MonitoringGrid::Cell> MonitoringGrid::focusedCell() const
{
    if (!_editor)
        return std::nullopt;
    const qsizetype day = _days.indexOf(_editorDay);
    for (int i = 0; i < _entries.size(); ++i)
        if (parameterKeyOf(i) == _editorParameter && day >= 0)
            return Cell{i, int(day)};
    return std::nullopt;
}

void MonitoringGrid::ensureVisible(Cell cell)
{
    const double top = cell.entry * rowHeight;
    if (top < _yOffset)
        setVerticalOffset(top);
    else if (top + rowHeight > _yOffset + bodyHeight())
        setVerticalOffset(top + rowHeight - bodyHeight());
    if (!_horizontal)
        return;
    const double left = cell.day * dayColumnWidth;
    const double visible = visibleRightWidth();
    if (left < _horizontal->value())
        _horizontal->setValue(int(std::floor(left)));
    else if (left + dayColumnWidth > _horizontal->value() + visible)
        _horizontal->setValue(int(std::ceil(left + dayColumnWidth - visible)));
}

bool MonitoringGrid::focusCell(Cell cell, bool fromKeyboard)
{
    if (!isEditable(cell))
        return false;
    ensureVisible(cell);
    const MonitoringRow *row = rowOf(cell.entry);
    const QString key = row->key;
    const QDate day = _days[cell.day];
    MonitoringEditableCell *previous = _editor;
    auto *editor = new MonitoringEditableCell(
        row->indicator->kind, MonitoringEditableCell::editorText(row->indicator->kind, _controller.getValue(key, day)),
        this);
    editor->setFont(cellStyle(key).font());
    _editor = editor;
    _editorParameter = key;
    _editorDay = day;
    connect(editor, &MonitoringEditableCell::committed, this,
            [this, key, day](const QString &text) { onCommitted(key, day, text); });
    connect(editor, &MonitoringEditableCell::navigate, this, [this, editor](MonitoringEditableCell::Direction d) {
        if (editor != _editor)
            return;
        if (const auto from = focusedCell())
            if (const auto next = neighbour(*from, d))
                focusCell(*next, true);
    });
    connect(editor, &MonitoringEditableCell::tappedWhileFocused, this, [this, editor] {
        _controller.clearFocusedPhotoCell();
        _controller.clearFocusedChartCell();
        editor->clearFocus();
    });
    connect(editor, &MonitoringEditableCell::editingFinished, this, [this, editor] {
        // A dialog or an overlay over the page takes the focus only for a while and gives it
        // back when it closes: the cell stays open for it.
        if (editor == _editor && !editor->hasFocus() && !focusIsInAnOverlay())
            closeEditor();
    });
    placeEditor();
    editor->show();
    if (fromKeyboard)
        editor->focusFromKeyboard();
    else
        editor->focusFromPointer(editor->mapFromGlobal(QCursor::pos()));
    // The cell left behind has committed on losing the focus; its editor goes now.
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
    // The cell's bubble (its photos or the add action) shows while it has the focus.
    if (row->indicator->allowsPhotos) {
        _controller.focusPhotoCell(key, day);
    } else {
        _controller.clearFocusedPhotoCell();
        _controller.clearFocusedChartCell();
    }
    return true;
}

bool MonitoringGrid::focusIsInAnOverlay()
{
    for (const QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (widget->objectName() == u"overlayLayer")
            return true;
    return false;
}

void MonitoringGrid::offerRefusedCell(const QString &parameterKey, const QDate &day)
{
    // The grower typing in another cell stays there; otherwise the refused cell opens again,
    // its stored value in it, for the value to be typed again at once.
    if (_editor && _editor->hasFocus())
        return;
    const int dayIndex = int(_days.indexOf(day));
    if (dayIndex < 0)
        return;
    for (int e = 0; e < _entries.size(); ++e) {
        const MonitoringRow *row = rowOf(e);
        if (row && row->key == parameterKey) {
            focusCell({e, dayIndex}, true);
            return;
        }
    }
}

void MonitoringGrid::closeEditor()
{
    if (!_editor)
        return;
    MonitoringEditableCell *editor = _editor;
    _editor = nullptr;
    _controller.clearFocusedPhotoCellIfMatches(_editorParameter, _editorDay);
    editor->hide();
    editor->deleteLater();
    update();
}

void MonitoringGrid::placeEditor()
{
    const auto cell = focusedCell();
    if (!_editor || !cell)
        return;
    const QRectF box = cellRect(*cell).adjusted(1, 1, -1, -1);
    const bool visible = box.right() > rightLeft() && box.bottom() > bodyTop() && box.top() < bodyTop() + bodyHeight();
    _editor->setGeometry(box.toRect());
    _editor->setVisible(visible);
}

void MonitoringGrid::onCommitted(const QString &parameterKey, const QDate &day, const QString &text)
{
    launch(_controller.setValueFromRaw(parameterKey, day, text), QStringLiteral("monitoring cell edit"));
}

void MonitoringGrid::onCellPressed(Cell cell, QPoint point)
{
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator)
        return;
    const QDate day = _days[cell.day];
    const QRectF box = cellRect(cell);
    const bool hasPhotos = !_controller.getCellPhotos(row->key, day).isEmpty();
    if (hasPhotos && photoSignArea(box).contains(point)) {
        showBubbleFor(std::nullopt);
        _controller.clearFocusedPhotoCell();
        emit openPhotoDialog(row->key, day);
        return;
    }
    if (isEditable(cell)) {
        focusCell(cell, false);
        if (_editor)
            _editor->setCursorPosition(_editor->cursorPositionAt(_editor->mapFrom(this, point)));
        return;
    }
    if (row->indicator->isAutomatic) {
        closeEditor();
        if (_controller.canOpenAutomaticChartForDay(row->key, day))
            _controller.openAutomaticIndicatorChart(row->key, day);
        else
            emit openManualDialog(row->key, day);
    }
}

QRectF MonitoringGrid::dayColumnsBounds() const
{
    const QRectF body(rightLeft(), bodyTop(), visibleRightWidth(), bodyHeight());
    // The bubble never reaches into the empty space right of the last day column.
    const double end = rightLeft() + _days.size() * dayColumnWidth - horizontalOffset();
    QRectF bounds = body;
    if (end < body.right() - 0.5)
        bounds.setRight(std::clamp(end, body.left(), body.right()));
    return bounds;
}

void MonitoringGrid::showBubbleFor(std::optional<Cell> cell)
{
    _bubbleHide.stop();
    _bubbleCell = cell;
    if (!cell) {
        _bubble->hide();
        return;
    }
    const MonitoringRow *row = rowOf(cell->entry);
    _bubble->setPhotos(row ? _controller.getCellPhotos(row->key, _days.value(cell->day)) : QList<TaskPhoto>());
    const int count = _bubble->photoCount();
    const QRectF vertical = maxVerticalOffset() > 0.5 ? QRectF(rightLeft(), bodyTop(), visibleRightWidth(), bodyHeight())
                                                      : QRectF(rect());
    _bubble->move(photoBubbleTopLeft(cellRect(*cell), count > 0, vertical, dayColumnsBounds()).toPoint());
    _bubble->show();
    _bubble->raise();
}

void MonitoringGrid::syncFocusedPhotoBubble()
{
    if (_pointerOnCell || _pointerOnBubble)
        return;
    const auto cell = focusedCell();
    const bool focused = cell && _editor && _editor->isVisible()
        && _controller.isFocusedPhotoCell(parameterKeyOf(cell->entry), _days[cell->day]);
    if (focused)
        showBubbleFor(cell);
    else if (_bubbleCell && !_bubbleHide.isActive()) // a bubble on its way out keeps its delay
        showBubbleFor(std::nullopt);
}

void MonitoringGrid::scheduleBubbleHide()
{
    if (_bubbleCell && _editor && focusedCell() == _bubbleCell)
        return; // the photo-focused cell keeps its bubble
    _bubbleHide.start();
}

void MonitoringGrid::updateHover(QPointF point)
{
    // Only a row's title highlights the row; the day cells have hovers of their own.
    std::optional<int> entry;
    if (point.x() < rightLeft() && point.y() >= bodyTop() && point.y() < bodyTop() + bodyHeight()) {
        const int index = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
        if (index >= 0 && index < _entries.size() && rowOf(index) && rowOf(index)->indicator)
            entry = index;
    }
    if (entry != _hoveredEntry) {
        if (_hoveredEntry)
            _controller.clearHoveredRow(_entries[*_hoveredEntry].rowIndex);
        _hoveredEntry = entry;
        if (entry)
            _controller.setHoveredRow(_entries[*entry].rowIndex);
        update();
    }
    // The bubble of a cell with photos shows while its photo sign is under the pointer.
    const auto cell = cellAt(point);
    bool onSign = false;
    if (cell) {
        const MonitoringRow *row = rowOf(cell->entry);
        const QRectF box = cellRect(*cell);
        onSign = row && row->indicator && row->indicator->allowsPhotos
            && !_controller.getCellPhotos(row->key, _days[cell->day]).isEmpty()
            && photoSignArea(box).contains(point);
    }
    if (onSign) {
        _pointerOnCell = true;
        if (_bubbleCell != cell || _bubble->isHidden())
            showBubbleFor(cell);
        _bubbleHide.stop();
    } else if (_pointerOnCell) {
        _pointerOnCell = false;
        scheduleBubbleHide();
    }
}

void MonitoringGrid::resizeEvent(QResizeEvent *)
{
    setVerticalOffset(_yOffset);
    refresh();
}

void MonitoringGrid::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0)
        setVerticalOffset(_yOffset - delta.y() / 120.0 * rowHeight);
    if (delta.x() != 0 && _horizontal)
        _horizontal->setValue(_horizontal->value() - delta.x() / 120 * int(scrollbarStep));
    event->accept();
}

std::optional<MonitoringGrid::StageHit> MonitoringGrid::stageHitAt(QPointF point) const
{
    if (point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight() || point.x() < rightLeft())
        return std::nullopt;
    const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
    const MonitoringRow *row = rowOf(entry);
    if (!row || !row->indicator || row->indicator->kind != MonitoringCellKind::stageBar)
        return std::nullopt;
    const double top = bodyTop() + entry * rowHeight - _yOffset;
    const double origin = rightLeft() - horizontalOffset();
    const double averageLeft = origin + _days.size() * dayColumnWidth;
    if (point.x() >= averageLeft && point.x() < averageLeft + _layout.averageColumnWidth)
        return StageHit{.seeAll = true};
    const QPointF inRow(point.x() - origin, point.y() - top);
    if (_controller.shouldShowInitialStagePrompt()) {
        if (const auto prompt = StageBarGeometry::initialStagePrompt(_days, _today, dayColumnWidth);
            prompt && prompt->contains(inRow))
            return StageHit{.selectStage = true};
        return std::nullopt;
    }
    const QList<StageBarGeometry> bars = stageBars();
    if (const auto bar = StageBarGeometry::barAt(bars, inRow))
        return StageHit{.segment = bars[*bar].segment};
    return std::nullopt;
}

QList<StageBarGeometry> MonitoringGrid::stageBars() const
{
    return StageBarGeometry::layout(StageBarGeometry::visibleSegments(_controller.stageSegments.value(), _days), _days,
                                    _today, dayColumnWidth);
}

void MonitoringGrid::paintStageRow(QPainter &painter, QPointF origin, const QRectF &average)
{
    MonitoringStageRow::paintSeeAll(painter, average);
    if (_controller.shouldShowInitialStagePrompt()) {
        if (const auto prompt = StageBarGeometry::initialStagePrompt(_days, _today, dayColumnWidth))
            MonitoringStageRow::paintInitialStagePrompt(painter, prompt->translated(origin));
        return;
    }
    MonitoringStageRow::paintBars(painter, stageBars(), origin);
}

void MonitoringGrid::pressStage(const StageHit &hit)
{
    if (hit.seeAll)
        launch(_controller.showAllStagesTable(_layout.leftColumnWidth), u"monitoring all stages"_qs);
    else if (hit.selectStage) {
        if (const auto section = _controller.selectedSectionForStageSelection())
            _controller.openStageSelectionForSection(*section);
    } else if (hit.segment)
        launch(_controller.showStageDialogForMonitoringSegment(*hit.segment), u"monitoring stage dialog"_qs);
}

void MonitoringGrid::mousePressEvent(QMouseEvent *event)
{
    _hint.hide(); // a press opens a dialog or another page over the hint
    const QPointF point = event->position();
    if (const auto hit = stageHitAt(point)) {
        pressStage(*hit);
        return;
    }
    if (const auto cell = cellAt(point)) {
        onCellPressed(*cell, point.toPoint());
        return;
    }
    // A title: highlight the row and leave any cell.
    if (point.x() < rightLeft() && point.y() >= bodyTop() && point.y() < bodyTop() + bodyHeight()) {
        const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
        if (const MonitoringRow *row = rowOf(entry); row && row->indicator) {
            if (_editor)
                _editor->clearFocus();
            _controller.clearCellFocus();
            _controller.toggleRowSelection(_entries[entry].rowIndex);
            return;
        }
    }
    // Nothing here takes the press (a header, a category title, the space below the rows): it
    // goes on to the tab, which leaves the cell being edited.
    event->ignore();
}

std::optional<QRectF> MonitoringGrid::infoSignRect(int entry) const
{
    const MonitoringRow *row = rowOf(entry);
    if (!row || !row->indicator || !row->tooltip || row->tooltip->trimmed().isEmpty())
        return std::nullopt;
    // Right after the title, or at the column's end when the title is cut short.
    const double room = rightLeft() - titleLeftPadding - titleRightPadding - infoSignGap - infoSignSide;
    const QFontMetricsF metrics(KitText::style(KitColors::black, 14, 300).font());
    const double titleWidth = std::min(room, metrics.horizontalAdvance(row->title));
    const double top = bodyTop() + entry * rowHeight - _yOffset;
    return QRectF(titleLeftPadding + titleWidth + infoSignGap, top + (rowHeight - infoSignSide) / 2, infoSignSide,
                  infoSignSide);
}

QString MonitoringGrid::hintAt(QPointF point) const
{
    if (const auto hit = stageHitAt(point); hit && hit->segment)
        return MonitoringStageRow::hoverText(hit->segment->label);
    if (point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight())
        return {};
    const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
    const MonitoringRow *row = rowOf(entry);
    if (!row || !row->indicator)
        return {};
    if (point.x() < rightLeft()) {
        const auto sign = infoSignRect(entry);
        return sign && sign->contains(point) ? *row->tooltip : QString();
    }
    const QString automatic = translate(QStringLiteral("auto_field_message"));
    const double top = bodyTop() + entry * rowHeight - _yOffset;
    const double averageLeft = rightLeft() + _days.size() * dayColumnWidth - horizontalOffset();
    const QRectF average(averageLeft, top, _layout.averageColumnWidth, rowHeight);
    if (average.contains(point))
        return _controller.shouldShowAutomaticAverageMarker(row->key)
                && automaticMarkerRect(average, false).contains(point)
            ? automatic
            : QString();
    const auto cell = cellAt(point);
    if (!cell)
        return {};
    const QDate day = _days[cell->day];
    const QRectF box = cellRect(*cell);
    if (row->indicator->kind == MonitoringCellKind::weather) {
        const auto forecast = _controller.getWeatherForecast(day);
        return forecast && weatherIconRect(box).contains(point) ? translate(weatherTooltipKey(forecast->condition))
                                                                : QString();
    }
    const bool hasPhotos = !_controller.getCellPhotos(row->key, day).isEmpty();
    if (_controller.shouldShowAutomaticMarker(row->key, day) && automaticMarkerRect(box, hasPhotos).contains(point))
        return automatic;
    return {};
}

void MonitoringGrid::mouseMoveEvent(QMouseEvent *event)
{
    updateHover(event->position());
    const auto hit = stageHitAt(event->position());
    setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (const QString hint = hintAt(event->position()); !hint.isEmpty())
        _hint.showAtPointer(*this, event->position().toPoint(), hint);
    else
        _hint.hide();
}

void MonitoringGrid::hideEvent(QHideEvent *)
{
    _hint.hide(); // another tab or page took the place: no leave comes
}

void MonitoringGrid::leaveEvent(QEvent *)
{
    _hint.hide();
    if (_hoveredEntry) {
        _controller.clearHoveredRow(_entries[*_hoveredEntry].rowIndex);
        _hoveredEntry.reset();
        update();
    }
    if (_pointerOnCell) {
        _pointerOnCell = false;
        scheduleBubbleHide();
    }
}

void MonitoringGrid::paintWeather(QPainter &painter, const QDate &day, const QRectF &box)
{
    const auto forecast = _controller.getWeatherForecast(day);
    if (!forecast)
        return;
    const QRectF icon = weatherIconRect(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto cloud = [&](const QColor &color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(icon.left() + 1, icon.top() + 7, 9, 8));
        painter.drawEllipse(QRectF(icon.left() + 5, icon.top() + 3, 11, 11));
        painter.drawRoundedRect(QRectF(icon.left() + 1, icon.top() + 10, 18, 6), 3, 3);
    };
    const auto drops = [&](int count, const QColor &color, bool round) {
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < count; ++i) {
            const double x = icon.left() + 5 + i * 5;
            if (round)
                painter.drawPoint(QPointF(x, icon.bottom() - 1));
            else
                painter.drawLine(QPointF(x, icon.bottom() - 3), QPointF(x - 1.5, icon.bottom()));
        }
    };
    const QColor grey(0xFF9E9E9Eu);
    const QColor sun(0xFFF5B400u);
    const QColor rain(0xFF4A90E2u);
    const QColor ice(0xFF8FC7F0u);
    // A six-armed flake (snow) or, small in the corner, the frost of freezing kinds.
    const auto flake = [&](QPointF centre, double radius, const QColor &color) {
        painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            const QPointF arm(std::cos(a) * radius, std::sin(a) * radius);
            painter.drawLine(centre - arm, centre + arm);
        }
    };
    const auto frost = [&] { flake(QPointF(icon.right() - 3, icon.top() + 3), 3, ice); };
    const auto flakes = [&](int count) {
        for (int i = 0; i < count; ++i)
            flake(QPointF(icon.left() + 5 + i * 6, icon.bottom() - 2.5), 2.5, ice);
    };
    const auto bolt = [&] {
        QPainterPath path;
        path.moveTo(icon.left() + 10, icon.top() + 12);
        path.lineTo(icon.left() + 7, icon.bottom());
        path.lineTo(icon.left() + 11, icon.top() + 16);
        painter.setPen(QPen(sun, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    // One picture per condition: the amount of drops, streaks or flakes tells light from
    // heavy, the frost sign the freezing kinds.
    switch (forecast->condition) {
    case WeatherCondition::clearSunny:
        painter.setPen(Qt::NoPen);
        painter.setBrush(sun);
        painter.drawEllipse(icon.center(), 6, 6);
        painter.setPen(QPen(sun, 1.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            painter.drawLine(icon.center() + QPointF(std::cos(a), std::sin(a)) * 8,
                             icon.center() + QPointF(std::cos(a), std::sin(a)) * 10);
        }
        break;
    case WeatherCondition::partlyCloudy:
        painter.setPen(Qt::NoPen);
        painter.setBrush(sun);
        painter.drawEllipse(QPointF(icon.left() + 13, icon.top() + 6), 5, 5);
        cloud(grey);
        break;
    case WeatherCondition::overcast:
        cloud(QColor(0xFFBDBDBDu));
        painter.translate(2, 3);
        cloud(grey);
        painter.translate(-2, -3);
        break;
    case WeatherCondition::fog:
    case WeatherCondition::rimeFog:
        painter.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(icon.left() + 2 + i * 2, icon.top() + 6 + i * 5),
                             QPointF(icon.right() - 2, icon.top() + 6 + i * 5));
        if (forecast->condition == WeatherCondition::rimeFog)
            frost();
        break;
    case WeatherCondition::lightDrizzle:
    case WeatherCondition::drizzle:
    case WeatherCondition::heavyDrizzle:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightDrizzle ? 1
                  : forecast->condition == WeatherCondition::drizzle ? 2
                                                                      : 3,
              rain, true);
        break;
    case WeatherCondition::lightFreezingDrizzle:
    case WeatherCondition::heavyFreezingDrizzle:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightFreezingDrizzle ? 1 : 3, ice, true);
        frost();
        break;
    case WeatherCondition::lightRain:
    case WeatherCondition::rain:
    case WeatherCondition::heavyRain:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightRain ? 1 : forecast->condition == WeatherCondition::rain ? 2 : 3,
              rain, false);
        break;
    case WeatherCondition::lightFreezingRain:
    case WeatherCondition::heavyFreezingRain:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightFreezingRain ? 1 : 3, ice, false);
        frost();
        break;
    case WeatherCondition::lightSnow:
    case WeatherCondition::snow:
    case WeatherCondition::heavySnow:
        cloud(grey);
        flakes(forecast->condition == WeatherCondition::lightSnow ? 1 : forecast->condition == WeatherCondition::snow ? 2 : 3);
        break;
    case WeatherCondition::snowGrains:
        cloud(grey);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ice);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                painter.drawEllipse(QPointF(icon.left() + 5 + i * 5 + j * 2.5, icon.bottom() - 4 + j * 3), 1.2, 1.2);
        break;
    case WeatherCondition::thunderstorm:
        cloud(QColor(0xFF707070u));
        bolt();
        break;
    case WeatherCondition::hailThunderstorm:
        cloud(QColor(0xFF707070u));
        bolt();
        painter.setPen(QPen(ice, 1.2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(icon.left() + 15, icon.bottom() - 3), 2, 2);
        painter.drawEllipse(QPointF(icon.left() + 19, icon.bottom() - 1.5), 1.6, 1.6);
        break;
    case WeatherCondition::unknown:
        drawGridLine(painter, icon, KitText::style(grey, 14, 400), QStringLiteral("?"));
        break;
    }
    painter.restore();
    const QRectF temps(icon.right() + 4, box.top() + 4, box.right() - icon.right() - 8, box.height() - 8);
    const QString max = temperatureText(forecast->temperatureMax);
    const QString min = temperatureText(forecast->temperatureMin);
    drawGridLine(painter, QRectF(temps.left(), temps.top(), temps.width(), temps.height() / 2),
                 KitText::style(KitColors::black, 14, 400), max, Qt::AlignLeft | Qt::AlignVCenter);
    drawGridLine(painter, QRectF(temps.left(), temps.center().y() + 1, temps.width(), temps.height() / 2),
                 KitText::style(KitColors::secondaryText, 14, 400), min, Qt::AlignLeft | Qt::AlignVCenter);
}

void MonitoringGrid::paintCell(QPainter &painter, Cell cell, const QRectF &box, bool highlighted)
{
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator)
        return;
    const QDate day = _days[cell.day];
    const QString valueKey = MonitoringTableController::valueKey(row->key, day);
    if (highlighted || _controller.focusedChartCellKey.value() == valueKey)
        painter.fillRect(box.adjusted(1, 0, 0, 0), highlighted ? highlightColor : KitColors::lavender);
    // Each cell draws its own right line, over any background.
    painter.setPen(KitColors::border);
    painter.drawLine(box.topRight(), box.bottomRight());
    if (row->indicator->kind == MonitoringCellKind::weather) {
        paintWeather(painter, day, box);
        return;
    }
    if (row->indicator->kind == MonitoringCellKind::stageBar)
        return; // the stage bars come with the stages
    const QString text = cellText(cell);
    if (text.isEmpty() && !hintOf(row->indicator->kind).isEmpty() && isEditable(cell))
        drawGridLine(painter, box.adjusted(4, 0, -4, 0), cellStyle(row->key, hintColor),
                          hintOf(row->indicator->kind));
    else
        drawGridLine(painter, box.adjusted(4, 0, -4, 0), cellStyle(row->key), text);
    const bool hasPhotos = !_controller.getCellPhotos(row->key, day).isEmpty();
    if (_controller.shouldShowAutomaticMarker(row->key, day))
        paintAutomaticMarker(painter, automaticMarkerRect(box, hasPhotos));
    if (hasPhotos) {
        const QRectF sign = photoSignArea(box).adjusted(4, 4, -4, -4);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColors::purple, 1.3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(sign.adjusted(1, 3, -1, -1), 2, 2);
        painter.drawEllipse(sign.center() + QPointF(0, 1), 3, 3);
        painter.restore();
    }
}

void MonitoringGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double left = rightLeft();
    const double tableHeight = bodyTop() + bodyHeight();
    const double right = std::min<double>(width(), left + rightContentWidth() - horizontalOffset());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, std::max(left, right) - 1, tableHeight - 1), 12, 12);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor accent = KitColors::purple;
    const double xOffset = horizontalOffset();
    const int firstDay = std::max(0, int(std::floor(xOffset / dayColumnWidth)));
    const int lastDay = std::min(int(_days.size()) - 1, int(std::ceil((xOffset + visibleRightWidth()) / dayColumnWidth)));
    const std::optional<int> hoveredRow = _controller.hoveredRowIndex.value() >= 0
        ? std::optional<int>(_controller.hoveredRowIndex.value())
        : std::nullopt;
    const int selectedRow = _controller.selectedRowIndex.value();

    // The scrolled part: the day headers, the cells and the averages.
    painter.save();
    painter.setClipRect(QRectF(left, 0, width() - left, tableHeight));
    for (int d = firstDay; d <= lastDay; ++d) {
        // The dates over the weekday row; today's in the accent colour.
        const QRectF dates(left + d * dayColumnWidth - xOffset, 0, dayColumnWidth, headerHeight);
        const QRectF weekday(dates.left(), headerHeight, dayColumnWidth, bodyTop() - headerHeight - 3);
        const bool today = _days[d] == _today;
        drawGridLine(painter, dates, KitText::style(today ? accent : KitColors::secondaryText, 14, 300),
                     _days[d].toString(QStringLiteral("dd.MM")));
        drawGridLine(painter, weekday, KitText::style(today ? accent : KitColors::black, 14, 300),
                     translate(weekdayKey(_days[d])));
        painter.setPen(KitColors::border);
        painter.drawLine(QPointF(dates.right(), 0), QPointF(dates.right(), tableHeight));
    }
    const double averageLeft = left + _days.size() * dayColumnWidth - xOffset;
    drawGridLine(painter, QRectF(averageLeft, headerHeight, _layout.averageColumnWidth, bodyTop() - headerHeight - 3),
                 KitText::style(KitColors::black, 14, 300), translate(QStringLiteral("average")));
    painter.restore();

    // The pinned category title, between the day headers and the body.
    painter.fillRect(QRectF(1, headerHeight, std::max(left, right) - 2, 1), KitColors::border);
    painter.fillRect(QRectF(1, bodyTop() - 3, std::max(left, right) - 2, 3), KitColors::border);
    drawGridLine(painter, QRectF(16, headerHeight + 1, left - 32, bodyTop() - headerHeight - 4),
                      KitText::style(KitColors::black, 14, 400),
                      pinnedTitle.value(),
                      Qt::AlignVCenter | Qt::AlignLeft);

    // The body rows that show.
    painter.save();
    painter.setClipRect(QRectF(0, bodyTop(), width(), bodyHeight()));
    const int firstEntry = std::max(0, int(std::floor(_yOffset / rowHeight)));
    const int lastEntry = std::min(int(_entries.size()) - 1, int(std::ceil((_yOffset + bodyHeight()) / rowHeight)));
    for (int e = firstEntry; e <= lastEntry; ++e) {
        const MonitoringRow *row = rowOf(e);
        if (!row)
            continue;
        const double top = bodyTop() + e * rowHeight - _yOffset;
        const bool category = row->type == MonitoringRowType::categoryHeader;
        const bool highlighted = !category
            && (hoveredRow == _entries[e].rowIndex || selectedRow == _entries[e].rowIndex);
        const QRectF title(0, top, left, rowHeight);
        if (highlighted)
            painter.fillRect(title.adjusted(1, 0, 0, 0), highlightColor);
        if (category) {
            painter.fillRect(QRectF(1, top, right - 2, 3), KitColors::border);
            drawGridLine(painter, title.adjusted(16, 3, -16, 0), KitText::style(KitColors::black, 14, 400),
                              row->title, Qt::AlignVCenter | Qt::AlignLeft);
        } else {
            const std::optional<QRectF> sign = infoSignRect(e);
            const double titleRight = sign ? sign->left() - infoSignGap : left - titleRightPadding;
            drawGridLine(painter, QRectF(titleLeftPadding, top, titleRight - titleLeftPadding, rowHeight),
                              KitText::style(KitColors::black, 14, 300), row->title, Qt::AlignVCenter | Qt::AlignLeft);
            if (sign)
                paintInfoSign(painter, *sign);
            painter.save();
            painter.setClipRect(QRectF(left, bodyTop(), width() - left, bodyHeight()));
            for (int d = firstDay; d <= lastDay; ++d)
                paintCell(painter, {e, d}, QRectF(left + d * dayColumnWidth - xOffset, top, dayColumnWidth, rowHeight),
                          highlighted);
            const QRectF average(averageLeft, top, _layout.averageColumnWidth, rowHeight);
            if (highlighted)
                painter.fillRect(average.adjusted(1, 0, 0, 0), highlightColor);
            if (row->indicator && row->indicator->kind == MonitoringCellKind::stageBar)
                paintStageRow(painter, QPointF(left - xOffset, top), average);
            if (row->indicator && row->indicator->kind != MonitoringCellKind::weather
                && row->indicator->kind != MonitoringCellKind::stageBar) {
                if (const auto value = _controller.getAverageForIndicator(row->key)) {
                    const QString text = row->indicator->kind == MonitoringCellKind::time
                        ? formatMonitoringTimeText(QString::number(std::lround(*value)), MonitoringTimeInputKind::time)
                        : formatMonitoringNumber(*value);
                    drawGridLine(painter, average, cellStyle(row->key), text);
                }
                if (_controller.shouldShowAutomaticAverageMarker(row->key))
                    paintAutomaticMarker(painter, automaticMarkerRect(average, false));
            }
            painter.restore();
        }
        painter.setPen(KitColors::border);
        const bool last = _entries[e].isLastRow;
        if (!last || !isAtEnd(_yOffset, maxVerticalOffset()))
            painter.drawLine(QPointF(0, top + rowHeight), QPointF(right, top + rowHeight));
    }
    painter.restore();
    painter.setPen(KitColors::border);
    painter.drawLine(QPointF(left, 0), QPointF(left, tableHeight));
}
