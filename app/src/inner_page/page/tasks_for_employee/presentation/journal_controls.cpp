/*
 * Supplies the shared pieces of the journal's pages: width rules, input fields, filter chips,
 * loading placeholders, table cells, painted buttons and badges, and a base class for parts that
 * rebuild themselves. The build functions return widgets without a parent, which the caller has to
 * place, and use a context widget only to measure the side padding. In a JournalPart, start()
 * installs an effect that runs read() and then schedules rebuild(), which hands the layout to the
 * subclass's build(). journalText and journalTextHeight share one font and one height cap, so
 * change them together.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include "common/models/task_filter.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

// Both tests must hold, and the upper bound is included: a width of 768 is still compact, 769 is
// not.
bool journalIsCompact(const QWidget *context)
{
    return CustomSizeSelection::isMoreThen550(context) && CustomSizeSelection::getWidth(context) <= 768;
}

double journalInnerPadding(const QWidget *context)
{
    return ScreenPadding::getInnerPageScreenPadding(context);
}

QDate journalToday()
{
    return GrowingAreaTimeConverter::now().date();
}

// The row comes without a parent, so the caller must install it on a widget or in another layout.
// A fractional padding is cut to whole pixels.
QHBoxLayout *journalInsetRow(QWidget *context, int spacing)
{
    auto *row = new QHBoxLayout;
    const int p = int(journalInnerPadding(context));
    row->setContentsMargins(p, 0, p, 0);
    row->setSpacing(spacing);
    return row;
}

JournalPickerField::JournalPickerField(QString text, bool open, bool greyText, std::function<void()> onTap)
    : TapArea(std::move(onTap))
    , _text(std::move(text))
    , _open(open)
    , _grey(greyText)
    , _arrow(new CupertinoSelectionFieldIconUpDown(open, 14, std::nullopt, this))
{
    setFixedHeight(36);
}

void JournalPickerField::resizeEvent(QResizeEvent *event)
{
    TapArea::resizeEvent(event);
    // No layout manages the arrow, so each resize places it again: 12 px from the right edge and
    // centred in height. In a field of 200 by 36, an arrow 14 px square lands at x 174, y 11.
    _arrow->move(width() - 12 - _arrow->width(), (height() - _arrow->height()) / 2);
}

void JournalPickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? KitColors::black : KitColors::border, 1));
    painter.setBrush(KitColors::white);
    // A 1 px pen is centred on its path, so the half-pixel inset puts the border wholly on the
    // outermost pixels instead of spreading it over two.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The text box ends at width - 32, which leaves room for the arrow and its 12 px margin.
    KitText::drawLine(painter, QRectF(12, 0, width() - 44, height()),
                      KitText::style(_grey ? KitColors::secondaryText : KitColors::black, 14, 300), _text,
                      Qt::AlignLeft | Qt::AlignVCenter);
}

JournalSearchField::JournalSearchField(QProperty<QString> &source, const QString &placeholder,
                                       std::function<void(const QString &)> onEdited, QWidget *parent)
    : QLineEdit(source.value(), parent)
{
    setPlaceholderText(placeholder);
    setFixedHeight(36);
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 8px; padding: 0 10px; }"
                                 "QLineEdit:focus { border-color: #6865FF; }"));
    // textEdited fires for the user's typing but not for setText(), so a value coming back from
    // the source is not reported as an edit and no loop arises.
    connect(this, &QLineEdit::textEdited, this, [onEdited = std::move(onEdited)](const QString &text) {
        if (onEdited)
            onEdited(text);
    });
    // The notifier does not run on registration; the starting text comes from the constructor's
    // source.value(). The comparison matters while typing: setText() with the same text would
    // still move the cursor to the end.
    _sourceNotifier = source.addNotifier([this, &source] {
        if (text() != source.value())
            setText(source.value());
    });
}

QIcon journalSearchIcon()
{
    QPixmap pixmap(32, 32);
    // With a ratio of 2 the 32 px pixmap is drawn in 16 by 16 logical units. The ratio must be set
    // before the painter opens, or the shapes would fill only a quarter of the icon.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::black, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return QIcon(pixmap);
}

namespace {

// A bar of a loading placeholder.
QWidget *journalSkeletonBar(int width, int height)
{
    auto *bar = new QWidget;
    bar->setStyleSheet(QStringLiteral("background: #EFEFEF; border-radius: 8px;"));
    bar->setFixedHeight(height);
    // A width of 0 leaves the bar free to take whatever width its layout gives.
    if (width > 0)
        bar->setFixedWidth(width);
    return bar;
}

// A label for text that is set once, optionally struck through, limited to one line or to a height
// of maxLines lines. Changing the text later would leave stale heights in the cache, because
// setText() does not clear it.
class journalStruckLabel : public QLabel {
public:
    journalStruckLabel(const QString &text, const TextStyle &style, bool struck, int maxLines)
        : QLabel(text)
    {
        QFont font = style.font();
        font.setStrikeOut(struck);
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, style.color);
        setPalette(palette);
        setWordWrap(maxLines > 1);
        setTextInteractionFlags(Qt::NoTextInteraction);
        // Presses pass through to the widget underneath, so a tappable row still reacts when its
        // text is hit.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (maxLines > 1)
            setMaximumHeight(int(QFontMetricsF(font).lineSpacing() * maxLines + 2));
        _singleLine = maxLines <= 1;
    }

    // One line gives way in a narrow cell instead of widening it.
    QSize minimumSizeHint() const override
    {
        const QSize hint = QLabel::minimumSizeHint();
        return _singleLine ? QSize(0, hint.height()) : hint;
    }

    // The text is set once: its wrapped height at a width is laid out once, not at every size
    // question of every layout pass.
    int heightForWidth(int width) const override
    {
        if (const auto known = _heights.constFind(width); known != _heights.cend())
            return *known;
        const int height = QLabel::heightForWidth(width);
        _heights.insert(width, height);
        return height;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        // These changes alter how the text wraps, so the heights kept per width no longer hold.
        // They are dropped before QLabel handles the event and may prompt a new layout.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange || event->type() == QEvent::ContentsRectChange)
            _heights.clear();
        QLabel::changeEvent(event);
    }

private:
    bool _singleLine = true;
    mutable QHash<int, int> _heights;
};

} // namespace

QWidget *buildJournalPickerField(const QString &text, bool open, std::function<void()> onTap)
{
    return new JournalPickerField(text, open, false, std::move(onTap));
}

QWidget *buildJournalSkeletonFilters(QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("SkeletonFilters"));
    auto *row = journalInsetRow(context);
    box->setLayout(row);
    row->addWidget(journalSkeletonBar(140, 36));
    row->addWidget(journalSkeletonBar(140, 36));
    row->addStretch(1);
    return box;
}

namespace {

void markVarietyChip(QWidget *chip, bool selected)
{
    // markVarietyFilterChips reads this property to learn what a chip shows, so the property and
    // the border must change together.
    chip->setProperty("selected", selected);
    chip->setStyleSheet(QStringLiteral("TapArea { border: 1px solid %1; border-radius: 8px; }")
                            .arg(selected ? QStringLiteral("#000000") : QStringLiteral("#DCDCDC")));
}

} // namespace

QWidget *buildVarietyFilterChips(const TaskFilter &filter, const QList<SectionModel> &sections,
                                 std::function<void(const SectionModel &)> onToggle, QWidget *context)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("VarietyFilterChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without sections the strip folds to no height, yet the caller still gets a valid widget that
    // can be passed to markVarietyFilterChips.
    scroll->setFixedHeight(sections.isEmpty() ? 0 : 40);
    auto *strip = new QWidget;
    auto *row = journalInsetRow(context, 8);
    strip->setLayout(row);
    for (const SectionModel &section : sections) {
        // The callback and the section are captured by value, because a tap comes long after this
        // call's arguments have gone.
        auto *chip = new TapArea([onToggle, section] { onToggle(section); });
        chip->setObjectName(QStringLiteral("varietyChip"));
        markVarietyChip(chip, filter.isVarietySelected(section));
        // Qt does not paint a style sheet's border on a custom QWidget subclass by itself; this
        // attribute asks for it.
        chip->setAttribute(Qt::WA_StyledBackground);
        auto *chipLayout = new QHBoxLayout(chip);
        chipLayout->setContentsMargins(12, 6, 12, 6);
        auto *label = new MiddleEllipsisText(section.displayName(), KitText::style(KitColors::black, 14, 300));
        label->setMaximumWidth(200);
        chipLayout->addWidget(label);
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    // The strip grows to the width of the view, where the closing stretch keeps a few chips at the
    // left.
    scroll->setWidgetResizable(true);
    return scroll;
}

// Updates the chips in place, without building the strip again. Chips and sections are matched by
// position, so the list must have the order the strip was built with. If the counts differ, the
// surplus is ignored: with three chips and two sections, the third chip stays as it is.
void markVarietyFilterChips(QWidget *chips, const TaskFilter &filter, const QList<SectionModel> &sections)
{
    const QList<TapArea *> shown = chips->findChildren<TapArea *>(QStringLiteral("varietyChip"));
    for (qsizetype i = 0; i < shown.size() && i < sections.size(); ++i) {
        const bool selected = filter.isVarietySelected(sections.at(i));
        // Only a chip whose state differs is restyled, since setting a style sheet makes Qt work
        // out the widget's style again.
        if (shown.at(i)->property("selected").toBool() != selected)
            markVarietyChip(shown.at(i), selected);
    }
}

QWidget *buildSkeletonTasks(QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("SkeletonTasks"));
    auto *layout = new QVBoxLayout(box);
    const int p = int(journalInnerPadding(context));
    layout->setContentsMargins(p, 12, p, 0);
    layout->setSpacing(12);
    layout->addWidget(journalSkeletonBar(0, 130));
    layout->addWidget(journalSkeletonBar(0, 130));
    layout->addStretch(1);
    return box;
}

QWidget *buildJournalTableCell(QWidget *content, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *layout = new QHBoxLayout(cell);
    // The side margins come out of the fixed width: a cell of 160 leaves its content 140.
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(content);
    return cell;
}

QWidget *buildJournalTableHeader(const QString &name, const std::array<const char *, 5> &keys, const std::array<int, 5> &widths)
{
    auto *header = new QWidget;
    header->setObjectName(name);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Keys and widths pair up by index. An empty key makes a blank cell without a translation
    // lookup, but a null key is not allowed, as its first character is read.
    for (size_t i = 0; i < keys.size(); ++i) {
        auto *text = new StyledLabel(*keys[i] ? translate(QString::fromLatin1(keys[i])) : QString(),
                                     KitText::style(KitColors::secondaryText, 14, 300));
        // An empty cell still stands as tall as a line.
        text->setMinimumHeight(20);
        text->setStyleSheet(QStringLiteral("border-bottom: 1px solid #DCDCDC; padding: 6px 0;"));
        layout->addWidget(buildJournalTableCell(text, widths[i]));
    }
    layout->addStretch(1);
    return header;
}

// --- JournalPart ---

JournalPart::JournalPart(QWidget *parent, Rebuild mode)
    : QWidget(parent)
    , _layout(new QVBoxLayout(this))
    , _mode(mode)
    , _rebuild(this, [this] { rebuild(); })
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

// Kept apart from the constructor because read() and build() are virtual: while the base is being
// constructed, a call would not reach the subclass's override. Call it once the subclass's own
// fields are ready.
void JournalPart::start()
{
    _effect = std::make_unique<Effect>(this, [this] {
        read();
        scheduleBuild();
    });
}

// In fresh mode the old content is cleared before build(), unless shownKey() is non-empty and
// equals the key of the last build. A key must therefore cover everything build() shows, or a
// change stays invisible; an empty key rebuilds each time. In the other mode build() receives the
// layout with its earlier content still in it and has to cope with that.
void JournalPart::rebuild()
{
    if (_mode == Rebuild::fresh) {
        const QString key = shownKey();
        if (!key.isEmpty() && _builtKey == key)
            return;
        _builtKey = key;
        KitLayout::clear(_layout);
    }
    build(_layout);
}

// --- small controls ---

JournalButton::JournalButton(Kind kind, Icon icon, QString label, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _kind(kind)
    , _icon(icon)
    , _label(std::move(label))
{
    setFixedHeight(34);
    // sizeHint() reads the icon and the label, which the initializer list has already set.
    setFixedWidth(sizeHint().width());
}

QSize JournalButton::sizeHint() const
{
    if (_label.isEmpty())
        return {34, 34};
    const double text = KitText::width(KitText::style(KitColors::black, 14, 400), _label);
    // A text 50 px wide gives 12 + 24 + 50 + 12 = 98 with an icon and 74 without one.
    return {int(12 + (_icon == Icon::none ? 0 : 24) + text + 12), 34};
}

void JournalButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = KitColors::inactive;
    QColor foreground = KitColors::black;
    if (_kind == Kind::purpleFilled) {
        background = KitColors::purple;
        foreground = KitColors::white;
    } else if (_kind == Kind::lavender) {
        background = KitColors::lavender;
        foreground = KitColors::purple;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // Without a label the icon sits in the middle of the button. With one, its centre is at x 21:
    // 12 px of padding plus half of an 18 px slot, and 6 px more lead to the text at 36.
    const QPointF centre = _label.isEmpty() ? QPointF(width() / 2.0, height() / 2.0) : QPointF(12 + 9, height() / 2.0);
    painter.setPen(QPen(foreground, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    switch (_icon) {
    case Icon::plus:
        painter.drawLine(centre + QPointF(-6, 0), centre + QPointF(6, 0));
        painter.drawLine(centre + QPointF(0, -6), centre + QPointF(0, 6));
        break;
    case Icon::refresh:
        // QPainter counts angles in sixteenths of a degree, counterclockwise. The arc runs from 60
        // to 340 degrees, and the short line below starts where the arc does, at about (3, -5.2)
        // from the centre.
        painter.drawArc(QRectF(centre - QPointF(6, 6), QSizeF(12, 12)), 60 * 16, 280 * 16);
        painter.drawLine(centre + QPointF(3, -5.2), centre + QPointF(6.5, -6.5));
        break;
    case Icon::spark:
        painter.drawLine(centre + QPointF(0, -7), centre + QPointF(0, 7));
        painter.drawLine(centre + QPointF(-7, 0), centre + QPointF(7, 0));
        painter.drawLine(centre + QPointF(-4, -4), centre + QPointF(4, 4));
        painter.drawLine(centre + QPointF(-4, 4), centre + QPointF(4, -4));
        break;
    case Icon::none:
        break;
    }
    if (!_label.isEmpty()) {
        const double left = _icon == Icon::none ? 12 : 36;
        // The text box keeps 8 px free at the right where sizeHint() counted 12, so the fraction
        // lost in rounding the width down does not squeeze the label.
        KitText::drawLine(painter, QRectF(left, 0, width() - left - 8, height()), KitText::style(foreground, 14, 400), _label,
                          Qt::AlignLeft | Qt::AlignVCenter);
    }
}

PriorityIconBadge::PriorityIconBadge(TaskPriority priority, bool isClosed, QWidget *parent)
    : QWidget(parent)
    , _priority(priority)
    , _closed(isClosed)
{
    setFixedSize(18, 18);
    const char *key = priority == TaskPriority::high     ? "high_task_priority"
                      : priority == TaskPriority::medium ? "medium_task_priority"
                                                         : "low_task_priority";
    setToolTip(translate(QString::fromLatin1(key)));
}

void PriorityIconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
    const int bars = _priority == TaskPriority::high ? 3 : _priority == TaskPriority::medium ? 2 : 1;
    // The closed state is tested first, so a closed task's bars are grey whatever its priority;
    // the number of filled bars still tells the priority.
    const QColor colour = _closed ? KitColors::secondaryText
                          : _priority == TaskPriority::high ? KitColors::errorRed
                          : _priority == TaskPriority::medium ? KitColors::warningOrange
                                                              : KitColors::purple;
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(i < bars ? colour : KitColors::border);
        // The bars are 4, 7 and 10 px high and start at y 10, 7 and 4, so all stand on the line y
        // 14.
        const double h = 4 + i * 3;
        painter.drawRoundedRect(QRectF(4 + i * 4, 14 - h, 2.5, h), 1, 1);
    }
}

// A closed task's text is both grey and struck through; the grey flag alone changes only the
// colour.
QWidget *journalText(const QString &text, double size, bool closed, int maxLines, bool grey)
{
    const QColor colour = closed || grey ? KitColors::secondaryText : KitColors::black;
    return new journalStruckLabel(text, KitText::style(colour, size, 300), closed, maxLines);
}

// Works out the height a journalText would take, without creating the label, so size, text and
// maxLines must match those given to it.
int journalTextHeight(double size, const QString &text, int width, int maxLines)
{
    const QFont font = KitText::style(KitColors::black, size, 300).font();
    const QFontMetrics metrics(font);
    // Text that fits the width takes one line, unless it holds a line break, which forces more
    // lines however short the text is.
    if (maxLines <= 1 || (metrics.horizontalAdvance(text) <= width && !text.contains(u'\n')))
        return metrics.height();
    // The rectangle is at least 1 px wide and far taller than any real text, so only the width
    // drives the wrapping.
    const int wrapped = metrics.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, text).height();
    // The cap is the one journalStruckLabel sets: at a line spacing of 17 and three lines, a text
    // that wraps to 85 px is reported as 53.
    return std::min(wrapped, int(QFontMetricsF(font).lineSpacing() * maxLines + 2));
}
