/*
 * Draws the controls that choose the growing area and its section, and keeps them in step with the
 * page controller. State flows one way: an Effect runs each control's render(), which reads
 * controller values and pushes them into child widgets. Taps go the other way, into a controller
 * menu or a launched setSelectedSection, and the visible change comes back through render(). The
 * two fields share a base whose finishRow starts the effect, so a field's name widget must exist
 * before that call. The chip row also keeps a pending scroll that waits until the layout has
 * placed the chips.
 */
#include "inner_page/page/warmhouse/navigation/selectors.h"

#include "common/models/section_model.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "common/widgets/wrappers/transparent_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Opens a painter on the widget itself, so call it only from that widget's paintEvent.
void paintSelectorBorder(QWidget &widget, bool open)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(open ? KitColors::black : KitColors::border, 1));
    // The half-pixel inset puts the 1-px line on whole pixels inside the widget: at 200 x 34 it
    // runs from 0.5 to 199.5 across and from 0.5 to 33.5 down.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

namespace {

TextStyle selectorText()
{
    return KitText::style(KitColors::black, 14, 300);
}

} // namespace

// The tap handler holds only this; the virtual tapped() is looked up at the tap, when the derived
// field is fully built.
SelectorField::SelectorField(InnerGrowingAreaPageController &controller, QMargins padding, QWidget *parent)
    : ReleaseTapArea([this] { tapped(); }, parent)
    , _controller(controller)
{
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(padding);
    _row->setSpacing(8);
}

void SelectorField::finishRow(QWidget *name)
{
    // The stretch gives the name all the width the icon leaves.
    _row->addWidget(name, 1);
    _icon = new CupertinoSelectionFieldIconUpDown(false, 14, std::nullopt, this);
    _row->addWidget(_icon);
    // The effect calls the pure virtual render(), so it cannot start in this class's constructor:
    // it has to wait until the derived constructor's body is running and has set its name widget.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

// Each render() ends here. The flag is stored because the border is drawn later, in paintEvent,
// which update() requests.
void SelectorField::showOpen(bool open)
{
    _open = open;
    _icon->setOpen(open);
    update();
}

void SelectorField::paintEvent(QPaintEvent *)
{
    // A field with nothing to show is 0 wide and draws no border.
    if (width() > 0)
        paintSelectorBorder(*this, _open);
}

GrowingAreaPicker::GrowingAreaPicker(InnerGrowingAreaPageController &controller, int width, std::optional<int> minHeight,
                                     QMargins padding, QWidget *parent)
    : SelectorField(controller, padding, parent)
{
    // Fixed before finishRow, because the first render() already elides the name against width().
    setFixedWidth(width);
    if (minHeight)
        setMinimumHeight(*minHeight);
    _name = new StyledLabel(QString(), selectorText(), this);
    // Ignored lets the row make the label narrower than its text; with the usual policy a long
    // name would claim its full width and crowd the icon.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    finishRow(_name);
}

QString GrowingAreaPicker::buildDisplay(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The limit counts the trimmed text: 25 characters stay whole, while 26 become the first 25
    // plus three dots, 28 in all.
    return trimmed.size() > 25 ? trimmed.left(25) + QStringLiteral("...") : trimmed;
}

// The text after eliding, so it can be shorter than what buildDisplay returns.
QString GrowingAreaPicker::shownText() const
{
    return _name->text();
}

void GrowingAreaPicker::render()
{
    (void)_controller.currentGrowingAreaNullable.value();
    (void)_controller.currentGrowingAreaModel.value();
    // The two reads above drop their results; they are there so that a change of either value
    // renders again. The name then gets the field's width less 48 px, and at least 20: a 150 px
    // field leaves 102, a 132 px one 84.
    const QString full = buildDisplay(_controller.currentGrowingAreaNameOrEmpty());
    // One line, cut with an ellipsis when the field is too narrow even for the short form.
    _name->setText(_name->fontMetrics().elidedText(full, Qt::ElideRight, std::max(20, width() - 48)));
    // The tooltip has the buildDisplay form, so a name over 25 characters is cut there too.
    _name->setToolTip(full);
    showOpen(_controller.isGrowingAreaMenuOpen.value());
}

void GrowingAreaPicker::tapped()
{
    if (_controller.hasCurrentGrowingAreaModel())
        _controller.buildGrowingAreaDropdownDialog(this);
}

SectionDropdownField::SectionDropdownField(InnerGrowingAreaPageController &controller, std::optional<int> minHeight,
                                           QWidget *parent)
    : SelectorField(controller, QMargins(12, 8, 12, 8), parent)
    , _minHeight(minHeight)
{
    _name = new MiddleEllipsisText(QString(), selectorText(), Qt::AlignLeft, this);
    finishRow(_name);
}

QString SectionDropdownField::shownText() const
{
    return _name->shownText();
}

void SectionDropdownField::render()
{
    const bool empty = _controller.sections.value().isEmpty();
    if (empty) {
        // With no sections the field takes no room in its row, and paintEvent skips the border at
        // width 0.
        setFixedSize(0, 0);
    } else {
        // setFixedSize(0, 0) also pinned the maximum height to 0, and setFixedWidth frees only the
        // width. Both limits are lifted first, or the field would stay 0 high once sections
        // arrive.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFixedWidth(200);
        // Set again on each render, as the reset above wiped it.
        if (_minHeight)
            setMinimumHeight(*_minHeight);
    }
    // Read in the empty case too, so a change of the selection or of the menu flag renders in
    // either state.
    const auto selected = _controller.selectedSection.value();
    _name->setText(selected ? selected->displayName() : QString());
    showOpen(_controller.isSectionMenuOpen.value());
}

void SectionDropdownField::tapped()
{
    if (!_controller.sections.value().isEmpty())
        _controller.buildSectionDropdownDialog(this);
}

// Keeps only the section's id, not the section; a tap looks the section up again by that id.
HousekindSelectorElement::HousekindSelectorElement(InnerGrowingAreaPageController &controller, const SectionModel &section,
                                                   bool selected, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _sectionId(section.id)
    , _selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    // A chip keeps its width (its name cut at 200 px); a row too long for the page scrolls.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    _name = new MiddleEllipsisText(section.displayName(),
                                   selected ? TextStyleSelector::getDescriptionStyle()
                                            : TextStyleSelector::getDescriptionNotSelectedStyle(),
                                   Qt::AlignLeft, this);
    _name->setMaximumWidth(200);
    row->addWidget(_name);
}

// The id stays as it was built, so the caller must pass the same section; SectionChips ensures
// this by keying its rows by id.
void HousekindSelectorElement::show(const SectionModel &section, bool selected)
{
    _name->setText(section.displayName());
    if (selected != _selected) {
        _selected = selected;
        _name->setTextStyle(selected ? TextStyleSelector::getDescriptionStyle()
                                     : TextStyleSelector::getDescriptionNotSelectedStyle());
        update();
    }
}

void HousekindSelectorElement::paintEvent(QPaintEvent *)
{
    paintSelectorBorder(*this, _selected);
}

void HousekindSelectorElement::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the chip cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // Ignored while values load, and on the chip already selected.
    if (_controller.isIndicatorsLoading.value() || _selected)
        return;
    // Hands the controller the section as its list holds it now, not as it was when the chip was
    // made. If the id has left the list, nothing happens.
    for (const SectionModel &section : _controller.sections.value()) {
        if (section.id == _sectionId) {
            launch(_controller.setSelectedSection(section), QStringLiteral("HousekindSelectorElement.setSelectedSection"));
            return;
        }
    }
}

SectionChips::SectionChips(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *content = new QWidget;
    _row = new QHBoxLayout(content);
    const int side = int(ScreenPadding::getInnerPageScreenPadding(parent));
    _row->setContentsMargins(side, 0, side, 0);
    _row->setSpacing(6);
    // Takes up the spare width, so a few chips stay together at the left.
    _row->addStretch(1);
    _scroll = sidewaysScrollArea(content);
    _scroll->setParent(this);
    // Both are watched because the chips' places depend on the content's size and on the
    // viewport's.
    content->installEventFilter(this);
    _scroll->viewport()->installEventFilter(this);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
    // Rows are matched by section id: a known id refreshes its chip through show(), a new one
    // builds a chip. Since make creates nothing else, the casts to HousekindSelectorElement hold.
    _chips = std::make_unique<KeyedRows<SectionModel>>(
        _row, KeyedRows<SectionModel>::Hooks{
                  .keyOf = [](const SectionModel &section) { return section.id; },
                  .make = [this](const SectionModel &section) -> QWidget * {
                      const auto selected = _controller.selectedSection.value();
                      return new HousekindSelectorElement(_controller, section, selected && selected->id == section.id);
                  },
                  .update = [this](QWidget *chip, const SectionModel &section) {
                      const auto selected = _controller.selectedSection.value();
                      static_cast<HousekindSelectorElement *>(chip)->show(section, selected && selected->id == section.id);
                  },
              });
    // Started last, because render() uses the scroll area, the row and _chips.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

// Defined here because the header only declares SectionModel, while destroying its KeyedRows may
// need the full type.
SectionChips::~SectionChips() = default;

QList<HousekindSelectorElement *> SectionChips::chips() const
{
    QList<HousekindSelectorElement *> shown;
    for (QWidget *chip : _chips->rows())
        shown.append(static_cast<HousekindSelectorElement *>(chip));
    return shown;
}

void SectionChips::render()
{
    // All values are read before the branch, so a change of any of them renders again even though
    // the loading branch uses only the first.
    const bool pageLoading = _controller.isPageLoading.value();
    const QList<SectionModel> sections = _controller.sections.value();
    (void)_controller.selectedSection.value();
    (void)_controller.isIndicatorsLoading.value();
    if (pageLoading) {
        _chips->clear();
        if (!_skeleton) {
            auto *bar = new QWidget;
            bar->setFixedSize(160, 30);
            _skeleton = new SkeletonShimmer(bar, std::chrono::milliseconds(1500));
            _row->insertWidget(0, _skeleton);
        }
    } else {
        // deleteLater waits for the event loop, so the skeleton leaves the row and is hidden
        // first; otherwise it would still take room beside the chips.
        if (_skeleton) {
            _row->removeWidget(_skeleton);
            _skeleton->hide();
            _skeleton->deleteLater();
        }
        _chips->apply(sections);
        const std::optional<SectionModel> selected = _controller.selectedSection.value();
        // Only a selection not yet brought into view moves the row; a renamed section or a
        // refreshed list leaves the grower's scroll position alone.
        if (selected && selected->id != _scrolledToId) {
            _scrollPending = true;
            scheduleScrollToSelected();
        }
    }
    // Done last, so that the height counts the chips or the skeleton just put in.
    _scroll->setFixedHeight(_scroll->widget()->sizeHint().height());
}

bool SectionChips::eventFilter(QObject *watched, QEvent *event)
{
    // The chips take their places when the row's layout runs after a resize: the scroll waits
    // for that.
    if (_scrollPending && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleScrollToSelected();
    return QWidget::eventFilter(watched, event);
}

void SectionChips::scheduleScrollToSelected()
{
    // A zero timer runs after the current event has been handled, and with this as its context it
    // is dropped if the row is destroyed. Several may be queued: the first that succeeds clears
    // _scrollPending and the rest return.
    QTimer::singleShot(0, this, [this] { scrollToSelected(); });
}

void SectionChips::scrollToSelected()
{
    const std::optional<SectionModel> selected = _controller.selectedSection.value();
    if (!_scrollPending || !selected)
        return;
    QWidget *chip = _chips->row(selected->id);
    // Not laid out yet: the request stays pending, and the next resize or show tries again.
    if (!chip || !chip->isVisible() || chip->width() <= 0 || _scroll->viewport()->width() <= 0)
        return;
    // The row's side margin is kept free beside the chip, so it does not stop flush against the
    // viewport's edge.
    const int side = _row->contentsMargins().left();
    _scroll->ensureWidgetVisible(chip, side, 0);
    _scrollPending = false;
    _scrolledToId = selected->id;
}
