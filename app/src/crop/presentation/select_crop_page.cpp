/*
 * Searches crop varieties and shows the results in one of two places: rows inside the page on
 * narrow windows, or a card floating over the window on wide ones. Typed text goes to the
 * controller; its list comes back through the effect, which updates the loader and button at once
 * and leaves the lists to a deferred _rebuild. _rebuild fills or empties the inline rows and then
 * has _syncDropdown show or hide the card. Both lists use the same row hooks, and scrolling near
 * the end of either one asks the controller for more.
 */
#include "crop/presentation/select_crop_page.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_frame.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "crop/application/kinds_search_controller.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One result: the title on one line and, for the chosen variety, a check mark. A new list or
// a new choice is set on the row in place.
class VarietyRow : public TapArea {
public:
    // The tap callback is handed to the base class before the members below are initialised, but
    // reads them only when tapped. It therefore chooses the variety last given to setVariety, not
    // the one the row was built with.
    VarietyRow(KindsSearchController &controller, const VarietyModel &variety, bool ruled)
        : TapArea([this] {
            if (_controller)
                _controller->choose(_variety);
        })
        , _controller(&controller)
        , _variety(variety)
    {
        setFixedHeight(VarietyDropdown::rowHeight);
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 0, 12, 0);
        _title = new StyledLabel(variety.title, KitText::style(KitColors::black, 14, 300), this);
        // With text interaction off and mouse events passed through, a press on the title reaches
        // the row, which handles the tap.
        _title->setTextInteractionFlags(Qt::NoTextInteraction);
        _title->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(_title, 1);
        _mark = new QLabel(this);
        _mark->setPixmap(KitIcon{KitIcons::check, KitColors::purple}.pixmap(QSize(18, 18)));
        _mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        _mark->hide();
        layout->addWidget(_mark);
        // The rule is outside the layout and placed by hand on the row's last pixel line, y = 42 -
        // 1 = 41. Its width of 4000 spans the row without following resizes; the row clips the
        // rest.
        if (ruled) {
            auto *rule = new QWidget(this);
            rule->setFixedHeight(1);
            rule->setStyleSheet(QStringLiteral("background: #DCDCDC"));
            rule->setGeometry(0, VarietyDropdown::rowHeight - 1, 4000, 1);
        }
    }

    void setVariety(const VarietyModel &variety, bool chosen)
    {
        // Replaced even when the title is unchanged, because the tap callback passes this whole
        // object to the controller.
        _variety = variety;
        if (_title->text() != variety.title)
            _title->setText(variety.title);
        // Hidden explicitly only: a row not yet shown keeps its mark for when it shows.
        _mark->setVisible(chosen);
    }

private:
    QPointer<KindsSearchController> _controller;
    VarietyModel _variety;
    StyledLabel *_title;
    QLabel *_mark;
};

// The hooks of a list of results, followed in place by the variety's id.
KeyedRows<VarietyModel>::Hooks varietyRows(KindsSearchController &controller, bool ruled)
{
    const QPointer<KindsSearchController> owner(&controller);
    // Asks the controller at each call, so a row gets the choice of the moment it is made or
    // updated. A changed choice shows only once the list is applied again. Without a controller or
    // a choice no row is marked.
    const auto isChosen = [owner](const VarietyModel &variety) {
        const std::optional<VarietyModel> chosen = owner ? owner->selectedVariety() : std::nullopt;
        return chosen && chosen->id == variety.id;
    };
    return {
        .keyOf = [](const VarietyModel &variety) { return variety.id; },
        .make = [owner, ruled, isChosen](const VarietyModel &variety) -> QWidget * {
            if (!owner)
                return nullptr;
            auto *row = new VarietyRow(*owner, variety, ruled);
            // The constructor leaves the check mark hidden, so a row made for an already chosen
            // variety gets it here.
            row->setVariety(variety, isChosen(variety));
            return row;
        },
        .update = [isChosen](QWidget *row, const VarietyModel &variety) {
            // The cast holds because the make hook above creates nothing but VarietyRow objects.
            static_cast<VarietyRow *>(row)->setVariety(variety, isChosen(variety));
        },
    };
}

} // namespace

// The card is a child of the window rather than of the page, so that it can float over the page's
// scroll area. As a result the page has to delete it itself.
VarietyDropdown::VarietyDropdown(KindsSearchController &controller, QWidget *window)
    : QWidget(window)
    , _controller(controller)
{
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->viewport()->setAutoFillBackground(false);
    _body = new QWidget;
    _body->setAutoFillBackground(false);
    auto *list = new QVBoxLayout(_body);
    list->setContentsMargins(0, 6, 0, 6);
    list->setSpacing(0);
    _list = std::make_unique<KeyedRows<VarietyModel>>(list, varietyRows(controller, false));
    _scroll->setWidget(_body);
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &VarietyDropdown::_onScrolled);
    // Rows added or removed change the range even when the position stays put, so the distance to
    // the end is checked then too.
    connect(_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &VarietyDropdown::_onScrolled);
    // Presses outside the card go to other widgets, so they can be seen only through a filter on
    // the application. Qt drops the filter when this object is destroyed.
    qApp->installEventFilter(this);
}

VarietyDropdown::~VarietyDropdown() = default;

// The card is inset 40 px on both sides of the field and starts 8 px below it. A field at (100,
// 50) of 500 × 52 in a 1000 × 800 window gives left 140, top 110, width 420. The height is the
// maximum; showRows shortens it for few rows.
QRect VarietyDropdown::geometryFor(const QRect &field, const QSize &window)
{
    const int windowWidth = window.width();
    const int windowHeight = window.height();
    const int width = std::clamp(field.width() - 80, 0, windowWidth);
    // std::clamp requires its lower bound not to exceed the upper one. In a 600 px window with a
    // 590 px card the raw limit would be 2, and it is raised to 8 so the next line stays valid.
    const int leftLimit = std::clamp(windowWidth - width - 8, 8, std::max(8, windowWidth));
    const int left = std::clamp(field.x() + 40, 8, leftLimit);
    const int top = std::clamp(field.y() + field.height() + 8, 8, std::max(8, windowHeight - 8));
    return {left, top, width, maxHeight};
}

void VarietyDropdown::showRows(const QList<VarietyModel> &rows, const QRect &field)
{
    // Tells a grown list from a new one: the old list must not be empty, the new one not shorter,
    // and both must start with the same id. Going from 20 to 40 rows with the same first row keeps
    // the scroll position; another first row sends the list to its top. This must run before _rows
    // is overwritten.
    const bool sameRows = rows.size() >= _rows.size() && rows.mid(0, _rows.size()).size() == _rows.size() && !_rows.isEmpty()
                          && rows.first().id == _rows.first().id;
    const int keptScroll = sameRows ? _scroll->verticalScrollBar()->value() : 0;
    _rows = rows;
    _list->apply(rows);
    // A layout shows the widgets added to a visible parent only from the event loop, and until
    // then counts them as empty: the body would shrink to its margins, the range fall to 0 and
    // the kept position below with it, and the list would jump to its top.
    for (QWidget *row : _list->rows())
        row->show();
    QRect geometry = geometryFor(field, parentWidget()->size());
    // The extra 12 px are the body's top and bottom margins of 6. Three rows give 3 × 42 + 12 =
    // 138; six would give 264 and are cut to 243, leaving the rest to scrolling.
    geometry.setHeight(std::min(maxHeight, int(rows.size()) * rowHeight + 12));
    setGeometry(geometry);
    // One pixel is left free on each side so the scroll area does not cover the border drawn in
    // paintEvent.
    _scroll->setGeometry(1, 1, geometry.width() - 2, geometry.height() - 2);
    _body->adjustSize();
    // A scroll bar clamps its value to the current range, so the position is restored only after
    // the body has its new size.
    _scroll->verticalScrollBar()->setValue(keptScroll);
    // A different list may ask for its next page even if the previous one had already done so.
    if (!sameRows)
        _armed = false;
    show();
    raise();
}

// _armed is true once a page has been requested and blocks further requests until the end is far
// away again. With a maximum of 500, value 401 leaves 99 and loads, 350 leaves 150 and changes
// nothing, and 319 leaves 181 and clears the flag. Rows added at the end usually clear it as well,
// since they lengthen the remaining distance.
void VarietyDropdown::_onScrolled()
{
    const QScrollBar *bar = _scroll->verticalScrollBar();
    const int remaining = std::max(0, bar->maximum() - bar->value());
    // A range of 0 means there is nothing to scroll, so neither a request nor a change of the flag
    // follows.
    if (bar->maximum() <= 0)
        return;
    if (remaining < 100 && !_armed) {
        _armed = true;
        launch(_controller.loadMore(), QStringLiteral("varieties next page"));
    } else if (remaining > 180) {
        _armed = false;
    }
}

// Runs for events of the whole application, hence the cheap type test first. The base class result
// lets the press go on to its target, so one click both hides the list and acts on what was
// clicked.
bool VarietyDropdown::eventFilter(QObject *watched, QEvent *event)
{
    // A press anywhere outside the list hides it; the results stay.
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Events can also be sent to objects that are not widgets, for which the cast gives null.
        // Presses in other top-level windows leave the list open.
        if (widget && widget->window() == window() && !isAncestorOf(widget) && widget != this) {
            const auto *press = static_cast<QMouseEvent *>(event);
            // The position is tested too, so a press inside the card's area keeps it open even if
            // another widget receives the event.
            if (!rect().contains(mapFromGlobal(press->globalPosition().toPoint())))
                hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VarietyDropdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(KitColors::page);
    // The half-pixel inset puts the centre of the 1 px pen in the middle of the edge pixels, so
    // the border is not cut off at the widget's bounds.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

SelectCropPage::SelectCropPage(KindsSearchController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _text(new TextEditingController(this))
{
    QPointer<KindsSearchController> guard(&controller);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(0);
    // The description names the growing area; left unfilled it would show its placeholder.
    const std::optional<CropFlowArguments> &flow = controller.arguments();
    // Missing flow arguments, a missing area or a missing name all end in an empty string, so the
    // text is always filled in.
    const QString areaName = flow && flow->growingArea ? flow->growingArea->name.value_or(QString()).trimmed() : QString();
    column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("what_do_you_grow")),
                                                    translate(QStringLiteral("select_the_crop_that_you_are_growing_in_the_greenhouse"),
                                                              {{QStringLiteral("name"), areaName}}),
                                                    content));
    column->addSpacing(24);
    _loader = new CupertinoLoader(8);
    _text->setText(controller.searchText.value());
    _field = new InputField(InputFieldOptions{
        .title = translate(QStringLiteral("the_name_of_the_crop_and_variety")),
        .controller = _text,
        .onChanged = [guard](const QString &text) {
            if (guard)
                guard->onSearchChanged(text);
        },
        .suffix = _loader,
    });
    column->addWidget(_field);
    column->addSpacing(12);
    _hint = new StyledLabel(translate(QStringLiteral("if_you_have_several_crops")),
                            KitText::style(KitColors::secondaryText, 14, 300), content);
    _hint->setWordWrap(true);
    column->addWidget(_hint);
    _inline = new QWidget(content);
    auto *inlineRows = new QVBoxLayout(_inline);
    inlineRows->setContentsMargins(0, 0, 0, 0);
    inlineRows->setSpacing(0);
    _inlineRows = std::make_unique<KeyedRows<VarietyModel>>(inlineRows, varietyRows(controller, true));
    column->addWidget(_inline);
    column->addStretch(1);

    _next = new BlackButton(ButtonOptions{.onPressed = [guard] {
                                              if (guard)
                                                  guard->onSubmitButtonClick();
                                          },
                                          .label = translate(QStringLiteral("next")),
                                          .isActive = false});
    // The frame is kept because its scroll area carries the inline rows, and its scroll bar tells
    // when more are needed.
    _frame = FlowPageFrame::fill(this, content, _next,
                                 FlowPageFrameOptions{.cardHeight = 380, .onBack = [guard] {
                                                           if (guard)
                                                               guard->backFromSearch();
                                                       }});
    connect(_frame->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this, &SelectCropPage::_onPageScrolled);
    // Enter anywhere on the page goes on, also after a tap beside the field took its focus.
    new EnterSubmitScope(this, [guard] {
        // Enter does not pass through the button, so the conditions are checked here. They are
        // stricter than the button's, which the effect also activates without a choice on the
        // narrowest windows.
        if (guard && guard->isChosen.value() && !guard->isNavigating.value())
            guard->onSubmitButtonClick();
    });

    connect(&controller, &KindsSearchController::focusRequested, this, [this] {
        if (!_field->editor()->hasFocus())
            _field->editor()->setFocus(Qt::OtherFocusReason);
    });
    // The way back from controller to field. The text is written only on this signal and not in
    // the effect, so results arriving while the user types do not rewrite the field.
    connect(&controller, &KindsSearchController::searchTextReplaced, this, [this, guard] {
        if (guard)
            _text->setText(guard->searchText.value());
    });

    _effect = std::make_unique<Effect>(this, [this] {
        // Read here although only _rebuild uses the list, because _rebuild runs later, outside
        // this callback.
        const QList<VarietyModel> list = _controller.varieties.value();
        const bool loader = _controller.showsLoader();
        const bool chosen = _controller.isChosen.value();
        const bool navigating = _controller.isNavigating.value();
        Q_UNUSED(list);
        _loader->setVisible(loader);
        _next->setActive(chosen || CustomSizeSelection::isLessThen340(this));
        _next->setLoading(navigating);
        // Runs once control is back in the event loop, and not at all if the page is gone by then.
        // Several queued calls do no harm: _rebuild reads the current values each time.
        QTimer::singleShot(0, this, &SelectCropPage::_rebuild);
    });
}

SelectCropPage::~SelectCropPage()
{
    // The card belongs to the window and would outlive the page, while holding a reference to the
    // controller. If the window has already deleted it, the QPointer is null.
    if (_dropdown)
        delete _dropdown.data();
}

QScrollArea *SelectCropPage::pageScroll() const
{
    return _frame->scrollArea();
}

bool SelectCropPage::isDropdownShown() const
{
    return _dropdown && _dropdown->isVisible();
}

int SelectCropPage::inlineRowCount() const
{
    return _inlineRows->size();
}

void SelectCropPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width can switch between the two layouts or move the field under which the card
    // stands, so both lists are brought up to date after the resize.
    QTimer::singleShot(0, this, &SelectCropPage::_rebuild);
}

void SelectCropPage::_rebuild()
{
    const QList<VarietyModel> list = _controller.varieties.value();
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    _hint->setVisible(list.isEmpty());
    // Applying an empty list on wide windows removes the inline rows, so results never show in
    // both places.
    _inlineRows->apply(wide ? QList<VarietyModel>() : list);
    _syncDropdown();
}

void SelectCropPage::_syncDropdown()
{
    const QList<VarietyModel> list = _controller.varieties.value();
    // The card is not part of the page, so hiding the page would not hide it; that is why the
    // page's own visibility is tested. It is kept for reuse, and disarmed so that it can request a
    // page when shown again.
    if (!CustomSizeSelection::isMoreThen550(this) || list.isEmpty() || !isVisible()) {
        if (_dropdown) {
            _dropdown->hide();
            _dropdown->disarm();
        }
        return;
    }
    QWidget *host = window();
    // Created on first need, when the page is visible and window() is the window it really stands
    // in.
    if (!_dropdown)
        _dropdown = new VarietyDropdown(_controller, host);
    // The card's geometry is relative to the window, so the field's frame is mapped into the same
    // coordinates.
    const QRect field(_field->frame()->mapTo(host, QPoint(0, 0)), _field->frame()->size());
    // This also shows a card again that an outside press had hidden, at the next _rebuild.
    _dropdown->showRows(list, field);
}

void SelectCropPage::_onPageScrolled()
{
    const QScrollBar *bar = _frame->scrollArea()->verticalScrollBar();
    // There is no flag as in the card: each scroll step within 100 px of the end calls loadMore
    // again, so it must tolerate repeated calls. With a maximum of 600, value 500 triggers it and
    // 499 does not. Wide windows are left out because their results scroll in the card.
    if (bar->maximum() - bar->value() <= 100 && !CustomSizeSelection::isMoreThen550(this))
        launch(_controller.loadMore(), QStringLiteral("varieties next page"));
}
