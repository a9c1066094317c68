/*
 * Shows a list of selectable options over a PurposesSelection, with a header above and a "Next"
 * button below. A tap on a row passes the option's id to toggleSelection; the page's effect reads
 * the selection and brings the Enter key, the rows and the button in line with it. The selection
 * holds the state, so rows can be thrown away and rebuilt without losing a choice. _buildList lays
 * out the rows, once from the constructor and again on resizes, and needs the content area, the
 * button and the bottom bar to exist. The two concrete pages differ from each other in the Setup
 * they pass.
 */
#include "registration/purposes_for_registration/purposes_page.h"

#include "analytics/analytics_events.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/adaptive_web_wrapper.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "registration/purposes_for_registration/purposes_for_registration_functionality_page_controller.h"
#include "registration/purposes_for_registration/purposes_for_registration_reasons_page_controller.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>


// The row keeps no selection state of its own: the mark starts unselected and setSelected writes
// the state from outside. Taps on the mark and on the rest of the row end in the same _onTap,
// which must therefore be callable.
PurposeElement::PurposeElement(QString title, bool multiSelect, bool isLast, std::function<void()> onTap,
                               QWidget *parent)
    : QWidget(parent)
    , _multiSelect(multiSelect)
    , _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    // _mark is kept as a plain QWidget pointer, so _multiSelect is the record of which class was
    // made here.
    if (multiSelect)
        _mark = new CustomCheckBox({.value = false, .onChanged = [this](bool) { _onTap(); }});
    else
        _mark = new ZelvRadio(false, [this] { _onTap(); });
    row->addWidget(_mark, 0, Qt::AlignTop);
    auto *text = new StyledLabel(title, KitText::style(KitColors::black, 16, 300, 1.2));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    column->addLayout(row);
    // The divider belongs to the row above it, so the last row goes without. The page also passes
    // isLast for every row when it wants no dividers.
    if (!isLast)
        column->addWidget(new CustomDivider(0, 1, KitColors::border));
}

void PurposeElement::setSelected(bool selected)
{
    // The casts are unchecked. They hold because _multiSelect has kept the value by which the
    // constructor chose the class of _mark.
    if (_multiSelect)
        static_cast<CustomCheckBox *>(_mark)->setValue(selected);
    else
        static_cast<ZelvRadio *>(_mark)->setSelected(selected);
}

void PurposeElement::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release and just inside the row, so a press can still be taken back by dragging off
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _onTap();
    // The base handler runs on this row after _onTap, so the callback must not delete the row.
    QWidget::mouseReleaseEvent(event);
}

// Steps down from the widest breakpoint, so the order of the tests matters. A window of 1300
// misses 1440, meets 1024 and gives 944; one of 1000 gives 688; below 768 the content may take the
// whole window, so 767 gives 767.
double PurposesPage::contentWidth(double windowWidth)
{
    if (windowWidth >= 1440)
        return 1114;
    if (windowWidth >= 1024)
        return 944;
    if (windowWidth >= 768)
        return 688;
    return windowWidth;
}

// The page holds a reference to the selection, which must outlive it. The parts are made first,
// then the Enter scope, the list and last the effect, because _buildList and the effect use what
// was made before them.
PurposesPage::PurposesPage(PurposesSelection &selection, Setup setup, QWidget *parent)
    : SignInPage(parent)
    , _selection(selection)
    , _setup(std::move(setup))
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_setup.showBack)
        column->addWidget(new InnerAppBarWrapper(new CustomAppBar()));

    _content = new QWidget;
    auto *inner = new QVBoxLayout(_content);
    inner->setContentsMargins(0, 24, 0, 24);
    inner->setSpacing(16);
    auto *header = new StyledLabel(translate(_setup.headerKey), TextStyleSelector::getHeaderStyle());
    header->setWordWrap(true);
    inner->addWidget(header);
    // An own layout for the list, so that a rebuilt list returns to its place between the header
    // and the closing stretch.
    _listBox = new QVBoxLayout;
    _listBox->setContentsMargins(0, 0, 0, 0);
    inner->addLayout(_listBox);
    inner->addStretch(1);

    auto *centred = new QWidget;
    auto *centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    // The stretch of 100 against 1 on either side gives the content nearly the whole width until
    // it reaches the maximum set in _buildList; the side stretches share what is left. With a
    // maximum of 1114 in a row of 1600, each side gets 243.
    centring->addWidget(_content, 100, Qt::AlignTop);
    centring->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Ties the width of the scrolled widget to the viewport, so that the texts wrap there; the
    // horizontal scroll bar is switched off.
    scroll->setWidgetResizable(true);
    scroll->setWidget(centred);
    column->addWidget(scroll, 1);

    // Starts inactive, as the Enter scope below does, until the effect has looked at the
    // selection.
    _next = new BlackButton({.onPressed = _setup.onNext,
                             .label = translate(QStringLiteral("next_warmhouse_iteration")),
                             .isActive = false});
    _bottom = new QWidget;
    auto *bottom = new QVBoxLayout(_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    // Must stay the first item of this layout: _buildList finds the divider by index 0.
    bottom->addWidget(new CustomDivider(0, 1, KitColors::border));
    auto *centredButton = new QWidget;
    auto *buttonRow = new QHBoxLayout(centredButton);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch(1);
    // Same centring as for the content: the button fills the row up to its maximum width. At 470
    // in a row of 1000, 265 remain on each side.
    buttonRow->addWidget(_next, 1000);
    buttonRow->addStretch(1);
    bottom->addWidget(new BottomContainer(centredButton, ScreenPadding::getScreenPadding()));
    column->addWidget(_bottom);

    auto *body = new QWidget;
    // Installing the layout hands the widgets already added to the column over to body as their
    // parent.
    body->setLayout(column);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveWebWrapper(body, _setup.showBack));

    _enter = new EnterSubmitScope(this, _setup.onNext, false);
    _buildList();
    // The selection and the loading state are read in the effect itself, and the deferred closure
    // gets copies, so it applies the values of this run.
    _effect = std::make_unique<Effect>(this, [this] {
        const QList<SelectableItem> items = _selection.items.value();
        const bool chosen = _selection.hasSelection.value();
        const bool loading = _setup.isLoading();
        // Enter is off while a request is loading, so the key cannot submit a second time
        // meanwhile.
        _enter->setEnabled(chosen && !loading);
        applySoon([this, items, chosen, loading] {
            // _rows is read when the closure runs, not when it was queued, so both sizes bound the
            // loop. Rows pair with items by position, which holds because _buildList appends them
            // in item order.
            for (qsizetype i = 0; i < items.size() && i < _rows.size(); ++i)
                _rows[i]->setSelected(items[i].isSelected);
            _next->setActive(chosen);
            _next->setLoading(loading);
        });
    });
}

// Defined here because the header just forward-declares Effect, and the unique_ptr needs the full
// type to delete it.
PurposesPage::~PurposesPage() = default;

// Widths, margins and the divider above the button are brought up to date on every call; the rows
// are rebuilt when the column count or the use of dividers changes.
void PurposesPage::_buildList()
{
    const double window = CustomSizeSelection::getWidth(this);
    const bool narrow = !CustomSizeSelection::isWidthMoreThen550(*this);
    // Exactly 780 still gives one column; 781 gives two.
    const int columns = window > 780 ? 2 : 1;
    const double side = CustomSizeSelection::isMoreThen550(this) ? 40 : ScreenPadding::getScreenPadding(this);
    _content->setContentsMargins(int(side), 0, int(side), 0);
    _content->setMaximumWidth(int(contentWidth(window)));
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    _bottom->layout()->itemAt(0)->widget()->setVisible(!wide);
    // Wide: the button centred, at most 470 wide; narrow: the whole width.
    _next->setMaximumWidth(wide ? 470 : QWIDGETSIZE_MAX);
    // Most resize steps end here and keep the rows. On the first call _list is null, so the list
    // is built whatever the numbers are.
    if (_list && columns == _columns && narrow == _dividers)
        return;
    _columns = columns;
    _dividers = narrow;
    // Deletes the rows with it, as its children, so _rows has to be cleared before anything reads
    // it again. On the first call this deletes null, which does nothing.
    delete _list;
    _rows.clear();
    _list = new QWidget;
    auto *grid = new QGridLayout(_list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(0);
    const QList<SelectableItem> items = _selection.items.value();
    // With one column all items count as left. With two, the minimum covers a list shorter than
    // leftColumnCount, which then leaves the right column empty.
    const int left = columns == 2 ? std::min<int>(_setup.leftColumnCount, int(items.size())) : int(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The tap handler captures the id and not the position, since toggleSelection searches by
        // id.
        const int id = items[i].id;
        // Outside the narrow form each row is told it is the last, which leaves out the dividers.
        // In the narrow form five items get four dividers.
        const bool last = !narrow || i == items.size() - 1;
        auto *row = new PurposeElement(items[i].title, _selection.isMultiSelect.value(), last,
                                       [this, id] { _selection.toggleSelection(id); });
        // New rows start unselected, and a resize changes nothing in the selection, so the present
        // choice has to be copied in here.
        row->setSelected(items[i].isSelected);
        _rows.append(row);
        const int index = int(i);
        // With ten items and left = 6, items 0 to 5 fill rows 0 to 5 of column 0, and items 6 to 9
        // go to rows 0 to 3 of column 1. A pair shares its grid row, so the top alignment keeps
        // the shorter text level with the longer.
        if (index < left)
            grid->addWidget(row, index, 0, Qt::AlignTop);
        else
            grid->addWidget(row, index - left, 1, Qt::AlignTop);
    }
    _listBox->addWidget(_list);
}

// onBuilt follows _buildList even when that kept the old rows, and it is not called from the
// constructor.
void PurposesPage::resizeEvent(QResizeEvent *event)
{
    SignInPage::resizeEvent(event);
    _buildList();
    if (_setup.onBuilt)
        _setup.onBuilt();
}

// The left column takes the larger half: five options give (5 + 1) / 2 = 3 left and 2 right. The
// count is taken once, here. isLoading keeps its default, so this page shows no loading state. The
// callbacks hold a reference to the controller, which must outlive the page.
PurposesForRegistrationReasonsPage::PurposesForRegistrationReasonsPage(
    PurposesForRegistrationReasonsPageController &controller, QWidget *parent)
    : PurposesPage(controller,
                   {.headerKey = QStringLiteral("registration_purpose_title"),
                    .leftColumnCount = int((controller.items.value().size() + 1) / 2),
                    .showBack = false,
                    .onNext = [&controller] { controller.moveNext(); },
                    .onBuilt =
                        [] { PurposesAnalyticsRepository::send(PurposesAnalyticsRepository::registrationPurposesPageOpen); }},
                   parent)
{
}

// Puts a fixed six options on the left; _buildList lowers that for a shorter list. moveNext
// returns a task here, so it is handed to launch instead of being called plainly. isLoading is
// asked inside the page's effect.
PurposesForRegistrationFunctionalityPage::PurposesForRegistrationFunctionalityPage(
    PurposesForRegistrationFunctionalityPageController &controller, QWidget *parent)
    : PurposesPage(controller,
                   {.headerKey = QStringLiteral("feature_interest_title"),
                    .leftColumnCount = 6,
                    .showBack = true,
                    .onNext =
                        [&controller] { launch(controller.moveNext(), QStringLiteral("send the chosen features")); },
                    .isLoading = [&controller] { return controller.isLoading.value(); },
                    .onBuilt =
                        [] {
                            PurposesAnalyticsRepository::send(
                                PurposesAnalyticsRepository::registrationFunctionalityPageOpen);
                        }},
                   parent)
{
}
