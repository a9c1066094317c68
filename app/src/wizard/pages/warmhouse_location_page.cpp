/*
 * Builds the step where the user gives the object's location, through a coordinates field or on a
 * map. WarmhouseLocationPage picks one of two layouts, and each places the field, check box row
 * and button that LocationFormParts makes. The parts and the map view do not call each other: both
 * work on the same controller. Submitting goes through the controller's trySubmit, from the main
 * button in both layouts and also from Enter in the wide one.
 */
#include "wizard/pages/warmhouse_location_page.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/filled_panel.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "wizard/pages/coordinates_field.h"
#include "wizard/pages/location_map_view.h"
#include "wizard/pages/wizard_step_frame.h"
#include "wizard/warmhouse_location_controller.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The link that opens the video guide: a small purple triangle and the underlined text.
class VideoGuideLink : public QWidget {
public:
    VideoGuideLink(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        // The 15 is the triangle's 9 plus a gap of 6 and must match the text offset in paintEvent.
        // The cast drops the fraction, so 2 is added to keep the text from being cut: a text 120.6
        // wide gives 135 + 2 = 137.
        return {int(15 + KitText::width(style(), text())) + 2, 20};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangle;
        // Centres the triangle, which is 9 high: in a widget 20 high it runs from 5.5 to 14.5,
        // with its tip at 10.
        const double top = (height() - 9) / 2.0;
        triangle.moveTo(0, top);
        triangle.lineTo(9, top + 4.5);
        triangle.lineTo(0, top + 9);
        triangle.closeSubpath();
        painter.fillPath(triangle, KitColors::purple);
        QFont font = style().font();
        font.setUnderline(true);
        painter.setFont(font);
        painter.setPen(KitColors::purple);
        painter.drawText(rect().adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the link cancels the tap. The callback is tested because calling an
        // empty std::function throws.
        if (rect().contains(event->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    static TextStyle style() { return KitText::style(KitColors::purple, 14, 400); }
    static QString text() { return translate(QStringLiteral("how_to_find_coordinates")); }

    std::function<void()> _onTap;
};

} // namespace

QWidget *videoGuideLink(std::function<void()> onTap)
{
    return new VideoGuideLink(std::move(onTap));
}

QWidget *locationMapBox(LocationMapView *map, int height)
{
    // A thin light-grey border with rounded corners around the map.
    class Box : public QWidget {
    public:
        explicit Box(QWidget *child)
            : _child(child)
        {
            // The box takes over the map as its child and so deletes it; the wide layout creates
            // the map without a parent.
            _child->setParent(this);
        }

    protected:
        void resizeEvent(QResizeEvent *) override
        {
            // The map is inset by 1 on each side, which leaves the outermost pixels for the border
            // that the box paints.
            _child->setGeometry(rect().adjusted(1, 1, -1, -1));
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
            // A child paints over its parent, so the map's square corners have to be cut with a
            // mask. The path is in the box's coordinates and a mask is in the child's, whose
            // origin is at (1, 1), hence the shift by -1: the path's left edge at 1 becomes 0.
            _child->setMask(QRegion(path.toFillPolygon().toPolygon()).translated(-1, -1));
        }
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(KitColors::border, 1));
            // Half a pixel of inset puts the middle of the 1 px pen in the middle of the edge
            // pixels, so the straight sides stay sharp.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        }

    private:
        QWidget *_child;
    };
    auto *box = new Box(map);
    box->setFixedHeight(height);
    return box;
}


// The widgets are made without a parent and pass to the layout that places them, while this object
// belongs to the owner. The button's kind is settled once: a draft with an id gets the purple one
// in the narrow layout, but the black one in the wide layout, which passes alwaysBlack. The casts
// give both branches of the choice one type.
LocationFormParts::LocationFormParts(WarmhouseLocationController &controller, bool titled, bool alwaysBlack,
                                     QWidget *owner)
    : QObject(owner)
    , field(new CoordinatesField(controller, titled ? std::optional(translate(QStringLiteral("location"))) : std::nullopt,
                                 translate(QStringLiteral("location_of_object_example"))))
    , weatherRow(new QWidget)
    , next(controller.draft.value().id && !alwaysBlack ? static_cast<KitButton *>(new DonePurpleButton({}))
                                       : static_cast<KitButton *>(new BlackButton({})))
    , _controller(controller)
    , _weather(new CustomCheckBox({.value = controller.useCoordinatesForWeather.value(),
                                   .onChanged = [&controller](bool value) { controller.useCoordinatesForWeather = value; }}))
    , _effect(owner, [this] {
        // A click on the check box writes the property, and this brings the property's value back
        // to the box, so a change made elsewhere shows too.
        _weather->setValue(_controller.useCoordinatesForWeather.value());
        next->setLabel(translate(QStringLiteral("next_warmhouse_iteration")));
        // canSubmit reads the validity flag, so the render follows it.
        next->setActive(_controller.canSubmit());
        next->setLoading(_controller.isSaving.value());
    })
{
    next->setOnPressed([&controller] { launch(controller.trySubmit(), QStringLiteral("location step")); });
    auto *row = new QHBoxLayout(weatherRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Aligned to the top, the box stays beside the first line when the text wraps.
    row->addWidget(_weather, 0, Qt::AlignTop);
    auto *text = new StyledLabel(translate(QStringLiteral("location_in_use_description")),
                                 KitText::style(KitColors::black, 14, 300));
    text->setWordWrap(true);
    row->addWidget(text, 1);
}

WarmhouseLocationLargeLayout::WarmhouseLocationLargeLayout(WarmhouseLocationController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _form(new LocationFormParts(controller, false, true, this))
    , _map(new LocationMapView(controller, {.wheelZoom = true, .zoomButtons = true, .hintBand = true}))
    , _effect(this, [this] {
        if (_enter)
            _enter->setEnabled(_controller.canSubmit() && !_controller.isSaving.value());
    })
{
    auto *content = new QWidget;
    auto *outerColumn = new QVBoxLayout(content);
    outerColumn->setContentsMargins(0, 10, 0, 0);
    outerColumn->setSpacing(20);
    outerColumn->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("set_location_of_object_header")),
                                                         translate(QStringLiteral("location_of_object_description"))));
    auto *rows = new QWidget;
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *labelRow = new QHBoxLayout;
    labelRow->addWidget(new StyledLabel(translate(QStringLiteral("location_of_object")),
                                        KitText::style(KitColors::black, 14, 400)));
    labelRow->addStretch(1);
    labelRow->addWidget(videoGuideLink([&controller] { controller.showVideoGuide(); }));
    layout->addLayout(labelRow);
    layout->addSpacing(8);
    layout->addWidget(_form->field);
    layout->addSpacing(12);
    layout->addWidget(locationMapBox(_map, 260));
    layout->addSpacing(16);
    layout->addWidget(_form->weatherRow);
    // Takes the spare height, so the button stays at the bottom of the card.
    layout->addStretch(1);
    layout->addWidget(new BottomContainer(_form->next));
    outerColumn->addWidget(withPageSidePadding(rows), 1);

    // The width is worked out once, here: a window 1280 wide gives a card of 746, one of exactly
    // 768 gives 550.
    const double width = WarmhouseLocationLargeLayout::cardWidth(CustomSizeSelection::getWidth());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageWrapper(content, PageWrapperOptions{.showBackButton = true, .maxWidth = width, .height = 720}));
    _enter = new EnterSubmitScope(this, [this] {
        // Checked again at the key press, so Enter starts no second submit while one is being
        // saved.
        if (_controller.canSubmit() && !_controller.isSaving.value())
            launch(_controller.trySubmit(), QStringLiteral("location step"));
    });
    // The scope did not exist yet when _effect was built, so its first state is set here.
    _enter->setEnabled(_controller.canSubmit() && !_controller.isSaving.value());
}

// The offset of 230 is half of sheetMaxHeight and puts a point in the middle of the strip left
// above a full sheet. On a page 800 high the sheet covers the lower 460, the strip's middle is at
// 170, and 400 - 230 is 170 as well.
WarmhouseLocationMobileLayout::WarmhouseLocationMobileLayout(WarmhouseLocationController &controller, QWidget *parent)
    : QWidget(parent)
    , _map(new LocationMapView(controller, {.pointOffset = QPointF(0, -230), .wheelZoom = false, .zoomButtons = false,
                                            .hintBand = false},
                               this))
    , _form(new LocationFormParts(controller, true, false, this))
{
    _back = new AppBackButtonWithBackground([] {
        // Without a navigator the button does nothing.
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    }, this);

    // The sheet: off-white, top corners rounded with radius 48, at most 460 high.
    _sheet = new FilledPanel(KitColors::page, 48, FilledPanel::Corners::top, this);
    auto *layout = new QVBoxLayout(_sheet);
    layout->setContentsMargins(0, 28, 0, 10);
    layout->setSpacing(16);
    layout->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("set_location_of_object_header")),
                                                    translate(QStringLiteral("name_of_object_description"))));
    auto *rows = new QWidget;
    auto *rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(_form->field);
    rowLayout->addSpacing(16);
    rowLayout->addWidget(_form->weatherRow);
    rowLayout->addSpacing(16);
    rowLayout->addWidget(new BottomContainer(_form->next));
    layout->addWidget(withPageSidePadding(rows));
}

void WarmhouseLocationMobileLayout::resizeEvent(QResizeEvent *)
{
    // There is no layout manager here: the map fills the page and the other parts lie over it, so
    // each is placed by hand.
    _map->setGeometry(rect());
    _back->adjustSize();
    _back->move(20, 9);
    // The sheet is as high as its content asks, up to the limit, and sits on the bottom edge. On a
    // page 800 high a hint of 420 puts its top at 380, and a hint of 500 is cut to 460 with the
    // top at 340.
    const int sheetHeight = std::min(sheetMaxHeight, _sheet->sizeHint().height());
    _sheet->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
    _back->raise();
}

WarmhouseLocationPage::WarmhouseLocationPage(WarmhouseLocationController &controller, QWidget *parent)
    : QWidget(parent)
{
    if (CustomSizeSelection::isMoreThen550())
        _layout = new WarmhouseLocationLargeLayout(controller);
    else
        _layout = new WarmhouseLocationMobileLayout(controller);
    // Adding the layout widget here also makes it a child of the page, which then owns it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_layout);
}

void WarmhouseLocationPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KitColors::page);
}

void WarmhouseLocationPage::mousePressEvent(QMouseEvent *event)
{
    // A press that no child accepted ends up here and takes the focus from the field being edited.
    // focusWidget is null when no child has been given the focus.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
