/*
 * Builds a registry screen that needs no real data: an app bar over a blurred fake table, with
 * either a create prompt or a loader on top. The loading layout owns the arrangement and decides
 * which of the two appears. The fake table computes its texts from the row number and paints
 * itself directly, without child widgets or a model. The app bar holds the area picker, which
 * reads the current area and the list of areas through the installed hooks and hands the chosen
 * area back through them.
 */
#include "household_registry/presentation/registry_placeholders.h"

#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/presentation/registry_action_button.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/registry_blur_overlay.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// One width per column, adding up to 1200. The count has to match the nine texts of headerTexts
// and rowTexts, since drawRow looks up a text for each width by the same index.
constexpr std::array<double, 9> fakeBaseWidths{40, 220, 160, 130, 120, 140, 120, 130, 140};
constexpr int fakeHeaderHeight = 40;
constexpr int fakeRowHeight = 36;
const QColor fakeText{0xFFB5B5B5u};

} // namespace

// --- fake table ------------------------------------------------------------------------

RegistryFakeBlurTableBody::RegistryFakeBlurTableBody(QWidget *parent)
    : QWidget(parent)
{
    // Clicks and hovers pass through the fake table, so it can't be operated like a real one.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<double> RegistryFakeBlurTableBody::columnWidths(double availableWidth)
{
    // The factor never falls below 1: a card narrower than baseWidth keeps the base widths and its
    // right-hand columns are cut off by the clip in paintEvent. A card 1.5 times as wide as
    // baseWidth turns the 220 column into 330.
    const double scale = std::max(availableWidth, baseWidth) / baseWidth;
    QList<double> widths;
    for (double width : fakeBaseWidths)
        widths.append(width * scale);
    return widths;
}

QStringList RegistryFakeBlurTableBody::headerTexts()
{
    return {QString(),
            QStringLiteral("Подобъект"),
            QStringLiteral("Культура"),
            QStringLiteral("Площадь"),
            QStringLiteral("Сорт"),
            QStringLiteral("Сотрудники"),
            QStringLiteral("Датчики"),
            QStringLiteral("Задачи"),
            QStringLiteral("Полив")};
}

QStringList RegistryFakeBlurTableBody::rowTexts(int r)
{
    static const QStringList crops{QStringLiteral("Томат сливовидный"),  QStringLiteral("Огурец короткоплодный"),
                                   QStringLiteral("Салат ромэн"),        QStringLiteral("Перец сладкий"),
                                   QStringLiteral("Клубника ремонтантная"), QStringLiteral("Базилик зелёный"),
                                   QStringLiteral("Шпинат тепличный"),   QStringLiteral("Баклажан ранний")};
    static const QStringList batches{QStringLiteral("Поток 1"), QStringLiteral("Гибрид F1"), QStringLiteral("Партия А"),
                                     QStringLiteral("Смена 3"), QStringLiteral("Линия B"),   QStringLiteral("Сектор 12")};
    static const QStringList watering{QStringLiteral("Авто"), QStringLiteral("Ручной"), QStringLiteral("Капля"),
                                      QStringLiteral("Импульс")};
    // Every value follows from r, so repaints show the same table. Row 7 gives b = 7 % 5 + 1 = 3,
    // the name "2.3" (7 / 5 + 1 = 2), the area 49 % 260 + 120 = 169, then 3, 8 % 4 + 1 = 1 and 21
    // % 8 + 2 = 7. The remainders also keep the list lookups in range, as long as r isn't
    // negative.
    const int b = r % 5 + 1;
    const QString name = r == 0 ? QStringLiteral("Загрузка секции поток 1") : QStringLiteral("%1.%2").arg(r / 5 + 1).arg(b);
    return {QString(),
            name,
            crops.at(r % 8),
            QString::number((7 * r) % 260 + 120),
            batches.at(r % 6),
            QString::number(b),
            QString::number((r + 1) % 4 + 1),
            QString::number((3 * r) % 8 + 2),
            watering.at(r % 4)};
}

void RegistryFakeBlurTableBody::paintEvent(QPaintEvent *)
{
    const double margin = ScreenPadding::getInnerPageScreenPadding(this);
    // The half pixel puts the one-pixel outline on pixel centres, so it stays sharp. With a margin
    // of 20 in a widget 1000 wide the card runs from 20.5 to 979.5.
    const QRectF card = QRectF(rect()).adjusted(margin + 0.5, 0.5, -margin - 0.5, -0.5);
    const QList<double> widths = columnWidths(card.width());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(card, 12, 12);
    painter.fillPath(clip, KitColors::white);
    // Keeps the row stripes and any overflowing columns inside the rounded corners.
    painter.setClipPath(clip);

    // Paints one row from left to right, moving left on by each column's width. It sets its own
    // pens and font, so callers have to set theirs again afterwards.
    const auto drawRow = [&](double top, double height, const QStringList &texts, const QFont &font) {
        double left = card.left();
        for (int c = 0; c < widths.size(); ++c) {
            const QRectF cell(left, top, widths.at(c), height);
            // A cell without text gets a 14 x 14 rounded box at its centre, like an unticked
            // checkbox.
            if (texts.at(c).isEmpty()) {
                const QRectF square(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
                QPainterPath box;
                box.addRoundedRect(square, 4, 4);
                painter.fillPath(box, KitColors::inactive);
            } else {
                painter.setFont(font);
                painter.setPen(fakeText);
                const QRectF textRect = cell.adjusted(12, 0, -6, 0);
                painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                                 painter.fontMetrics().elidedText(texts.at(c), Qt::ElideRight, int(textRect.width())));
            }
            // The last column gets no divider, as the card's outline closes it.
            if (c + 1 < widths.size()) {
                painter.setPen(KitColors::border);
                painter.drawLine(QPointF(cell.right(), top), QPointF(cell.right(), top + height));
            }
            left += widths.at(c);
        }
    };

    const QFont headerFont = KitText::style(fakeText, 12, 400).font();
    const QFont cellFont = KitText::style(fakeText, 14, 300).font();
    drawRow(card.top(), fakeHeaderHeight, headerTexts(), headerFont);
    painter.setPen(KitColors::border);
    painter.drawLine(QPointF(card.left(), card.top() + fakeHeaderHeight), QPointF(card.right(), card.top() + fakeHeaderHeight));
    for (int r = 0; r < rowCount; ++r) {
        const double top = card.top() + fakeHeaderHeight + r * fakeRowHeight;
        // Rows that would start below the card are skipped; row 3, for example, starts 40 + 3 * 36
        // = 148 below the card's top.
        if (top > card.bottom())
            break;
        // The stripe goes down before the row, otherwise it would cover the texts and dividers.
        if (r % 2 == 1)
            painter.fillRect(QRectF(card.left(), top, card.width(), fakeRowHeight), QColor(0xFFFAFAFAu));
        drawRow(top, fakeRowHeight, rowTexts(r), cellFont);
    }
    // The clip follows the middle of the outline and would cut off the outer half of the stroke,
    // so it is lifted first. The outline comes last to lie over the stripes and lines.
    painter.setClipping(false);
    painter.setPen(KitColors::border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 12, 12);
}

// --- create prompt ---------------------------------------------------------------------

RegistryEmptyPopup::RegistryEmptyPopup(std::function<void()> onCreate, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(430);
    auto *title = new StyledLabel(translate(QStringLiteral("registry_empty_popup_title")),
                                  KitText::style(KitColors::black, 20, 400), this);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    auto *button = new PurpleButton({.onPressed = std::move(onCreate),
                                     .label = translate(QStringLiteral("registry_empty_popup_button"))},
                                    this);
    button->setFixedWidth(190);
    auto *layout = new QVBoxLayout(this);
    // This leaves 430 - 24 - 24 = 382 for the title, which wraps within it.
    layout->setContentsMargins(24, 30, 24, 30);
    layout->setSpacing(24);
    layout->addWidget(title);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    // Maximum makes the size hint the upper limit of the height, so a tall parent layout doesn't
    // stretch the card.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
}

void RegistryEmptyPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(card, KitColors::inactive);
}

// --- area picker -----------------------------------------------------------------------

RegistryGrowingAreaPicker::RegistryGrowingAreaPicker(QWidget *parent)
    : ReleaseTapArea([this] { open(); }, parent)
{
    setFixedSize(150, 34);
    refresh();
}

QString RegistryGrowingAreaPicker::shownName(const QString &name)
{
    // Trimming comes before counting, so outer spaces don't use up the limit. The dots are added
    // to the maxNameLength characters kept, so a shortened name is three longer than the limit.
    const QString trimmed = name.trimmed();
    return trimmed.size() > maxNameLength ? trimmed.left(maxNameLength) + QStringLiteral("...") : trimmed;
}

void RegistryGrowingAreaPicker::refresh()
{
    // The name is cached here and painting reads just the cache, so a change of the current area
    // becomes visible after the next refresh. An unset hook gives an empty name.
    const auto &name = RegistryTabHooks::installed().currentGrowingAreaName;
    _name = shownName(name ? name() : QString());
    update();
}

void RegistryGrowingAreaPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(_open ? KitColors::black : KitColors::border);
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // At the fixed size of 150 x 34 this box starts at x = 122 and y = 9.
    const QRectF arrow(width() - 12 - 16, (height() - 16) / 2.0, 16, 16);
    painter.save();
    // Moving the origin to the box's centre first makes the chevron turn in place; the save and
    // restore keep the name from being moved or flipped with it.
    painter.translate(arrow.center());
    painter.rotate(_open ? 180 : 0);
    KitIcon{KitIcons::chevronDown, KitColors::black}.paint(painter, QRectF(-6, -6, 12, 12));
    painter.restore();
    painter.setFont(KitText::style(KitColors::black, 14, 300).font());
    painter.setPen(KitColors::black);
    // The third argument is a width: 122 - 16 = 106, so the name ends at x = 118, four pixels
    // short of the arrow's box.
    const QRectF text = QRectF(12, 0, arrow.left() - 16, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(_name, Qt::ElideRight, int(text.width())));
}

void RegistryGrowingAreaPicker::open()
{
    const RegistryTabHooks &hooks = RegistryTabHooks::installed();
    const QString currentId = RegistryTableHooks::growingAreaId();
    // Without a current area, a list hook or any areas there is nothing to choose from. These
    // checks come before _open is set, because the state is reset by the dropdown's callbacks,
    // which wouldn't exist after an early return.
    if (currentId.isEmpty() || !hooks.growingAreas)
        return;
    const QList<SimpleGrowingAreaModel> areas = hooks.growingAreas();
    if (areas.isEmpty())
        return;
    _open = true;
    update();
    // The dropdown's callbacks can run after open() has returned, so they reach the picker through
    // a guarded pointer that turns null if the picker is destroyed.
    const QPointer<RegistryGrowingAreaPicker> self(this);
    const auto closed = [self] {
        if (self) {
            self->_open = false;
            self->update();
        }
    };
    // The callbacks hold their own copies of the list and the current id, so the indexes stay
    // valid if the hook's list changes meanwhile. An area without a name is listed with an empty
    // text.
    buildCustomDropdownDialogBuilder<SimpleGrowingAreaModel>(
        this, [currentId](const SimpleGrowingAreaModel &area) { return area.id == currentId; },
        [areas](int i) { return areas.at(i); }, int(areas.size()),
        [areas](int i) { return areas.at(i).name.value_or(QString()); },
        [closed](const SimpleGrowingAreaModel &area) {
            // The open look is reset on a choice as well as on dismissal, and this happens before
            // the hook gets the area. The hook is looked up at the moment of the choice.
            closed();
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            if (const auto &select = RegistryTabHooks::installed().selectGrowingArea)
                select(area);
        },
        {.dialogWidth = 240, .onDismissed = closed});
}

// --- app bar ---------------------------------------------------------------------------

RegistryAppBar::RegistryAppBar(std::function<void()> onSettings, QWidget *parent)
    : QWidget(parent)
    , _picker(new RegistryGrowingAreaPicker(this))
    , _gap(new QWidget(this))
{
    auto *title = new StyledLabel(translate(QStringLiteral("registry_title")), KitText::style(KitColors::black, 24, 400),
                                  this);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setMinimumWidth(60);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title, 0);
    layout->addWidget(_gap);
    layout->addWidget(_picker);
    layout->addStretch(1);
    // An empty callback leaves the settings button out, as in the loading layout's bar.
    if (onSettings) {
        layout->addWidget(new RegistryActionButton({.icon = QStringLiteral(":/assets/images/side_menu/settings.svg"),
                                                    .label = translate(QStringLiteral("settings")),
                                                    .onTap = std::move(onSettings),
                                                    .iconOnlyOnCompactMenu = true},
                                                   this));
    }
    // The title can shrink to 60 but not grow past its full text, so spare width goes to the
    // stretch and the picker stays next to the title.
    title->setMaximumWidth(title->sizeHint().width());
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _gap->setFixedWidth(24);
}

void RegistryAppBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QWidget *windowWidget = window();
    // The gap depends on the window's width, not the bar's: 12 up to and including 1200, 24 from
    // 1201. The 24 set in the constructor holds until the first resize.
    _gap->setFixedWidth(windowWidget && windowWidget->width() <= 1200 ? 12 : 24);
}

// --- loading layout --------------------------------------------------------------------

RegistryLoadingLayout::RegistryLoadingLayout(std::function<void()> onCreate, bool showLoader, QWidget *parent)
    : QWidget(parent)
{
    // Read once from the parent and cut to whole pixels, so the bar's side margins stay as they
    // were at construction.
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(parent));
    auto *bar = new RegistryAppBar({}, this);
    // Having a create callback is what selects the prompt; without one the overlay is given no
    // popup.
    if (onCreate)
        _popup = new RegistryEmptyPopup(std::move(onCreate));
    auto *blur = new RegistryBlurOverlay(new RegistryFakeBlurTableBody, _popup, this);
    auto *stackHost = new QWidget(this);
    auto *stack = new QStackedLayout(stackHost);
    stack->setStackingMode(QStackedLayout::StackAll);
    // The loader gives way to the prompt: with a create callback it isn't built even if showLoader
    // is true.
    if (showLoader && !_popup) {
        _loader = new ThreeDotsLoadingContainer(stackHost);
        _loader->setAttribute(Qt::WA_TranslucentBackground);
        stack->addWidget(_loader);
    }
    stack->addWidget(blur);
    // StackAll keeps both widgets visible at once, so the loader has to lie above the blurred
    // table to be seen.
    if (_loader)
        _loader->raise();

    auto *layout = new QVBoxLayout(this);
    // The side margins are zero here because the fake table insets its own card by the screen
    // padding. Only the bar's row needs them added, which brings both to nearly the same left
    // edge; adding them here too would inset the card twice.
    layout->setContentsMargins(0, margin, 0, 40);
    layout->setSpacing(24);
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(margin, 0, margin, 0);
    barRow->addWidget(bar);
    layout->addLayout(barRow);
    layout->addWidget(stackHost, 1);
}
