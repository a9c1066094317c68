/*
 * Builds the name, size and location screens of the settings dialog from one shared column.
 * stepColumn lays down the save-state header, title and description and returns the layout, and
 * each constructor then appends its own input widgets and a closing stretch. The widgets are given
 * the step's controller, so edits go to it directly, while the header watches the same
 * controller's saving flags. The location screen differs in putting its column inside a scroll
 * area, because the map makes it the tallest of the three.
 */
#include "wizard/settings_screens/settings_step_layouts.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "platform/translations/translations.h"
#include "wizard/pages/coordinates_field.h"
#include "wizard/pages/filling_size_of_radavivuvu_page.h"
#include "wizard/pages/location_map_view.h"
#include "wizard/pages/warmhouse_location_page.h"
#include "wizard/size_fill_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The header is handed the addresses of the controller's three state properties and a retry
// callback that refers to the controller, so the controller has to live as long as the header uses
// them.
AdditionalAppBarWithLoading *saveStateHeader(AutosavingStepController &controller, std::function<void()> onClose)
{
    return new AdditionalAppBarWithLoading({.title = translate(QStringLiteral("warmhouse_params")),
                                            .leftPadding = 0,
                                            .rightPadding = 0,
                                            .onClose = std::move(onClose),
                                            .isSaving = &controller.isSaving,
                                            .isSaved = &controller.isSavedVisible,
                                            .isSaveFailed = &controller.isSaveFailed,
                                            .onRetry = [&controller] { controller.retrySave(); }});
}

// The column every step screen shares: the header, 20, the title over its description (the
// dialog's panel gives the margins).
QVBoxLayout *stepColumn(QWidget *screen, AutosavingStepController &controller, std::function<void()> onClose,
                        const QString &titleKey, const QString &descriptionKey)
{
    // Giving the layout its screen here makes that screen the parent of the widgets added later,
    // so callers only append to the returned column. The last spacing, 24, separates the
    // description from the caller's first widget.
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(saveStateHeader(controller, std::move(onClose)));
    column->addSpacing(20);
    auto *title = new StyledLabel(translate(titleKey), KitText::style(KitColors::black, 24, 400));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(12);
    auto *description = new StyledLabel(translate(descriptionKey), TextStyleSelector::getDescriptionStyle());
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(24);
    return column;
}

} // namespace

ObjectNameLayout::ObjectNameLayout(WarmhouseNameController &controller, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = stepColumn(this, controller, std::move(onClose), QStringLiteral("name_of_object_header"),
                                     QStringLiteral("name_of_object_description"));
    column->addWidget(new LimitedInputField(LimitedInputFieldOptions{
        .title = translate(QStringLiteral("name_of_object_header")),
        .hint = translate(QStringLiteral("name_of_object_example")),
        .inputFormatters = {std::make_shared<FirstLetterUpperCaseFormatter>()},
        .controller = &controller.nameTextController(),
        .maxLength = WarmhouseNameController::maxNameLength}));
    // The stretch takes the spare height, so the rows above stay packed at the top in a tall
    // dialog.
    column->addStretch(1);
}

ObjectSizeLayout::ObjectSizeLayout(SizeFillController &controller, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = stepColumn(this, controller, std::move(onClose), QStringLiteral("size_of_object"),
                                     QStringLiteral("set_size_description"));
    column->addWidget(new RadavivuvUizeFields(controller, 0));
    column->addStretch(1);
}

ObjectLocationLayout::ObjectLocationLayout(WarmhouseLocationController &controller, std::function<void()> onClose,
                                           std::optional<int> availableHeight, QWidget *parent)
    : QWidget(parent)
    , _map(new LocationMapView(controller, {.wheelZoom = true, .zoomButtons = true, .hintBand = true}))
    , _field(new CoordinatesField(controller, std::nullopt, std::nullopt))
{
    // The column belongs to this inner widget and not to the screen, since the screen's own layout
    // holds only the scroll area.
    auto *content = new QWidget;
    QVBoxLayout *column = stepColumn(content, controller, std::move(onClose), QStringLiteral("location_of_object_header"),
                                     QStringLiteral("location_of_object_description"));
    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(16);
    labelRow->addWidget(new StyledLabel(translate(QStringLiteral("location_of_object")),
                                        KitText::style(KitColors::black, 14, 400)));
    labelRow->addWidget(videoGuideLink([&controller] { controller.showVideoGuide(); }));
    labelRow->addStretch(1);
    column->addLayout(labelRow);
    column->addSpacing(8);
    column->addWidget(_field);
    column->addSpacing(20);
    // A height of 760 or more, or an unknown one, gives a map 260 high; 759 gives 220.
    column->addWidget(locationMapBox(_map, mapHeight(availableHeight)));
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The panel's white shows through.
    QPalette clear = scroll->palette();
    // Only the Window colour of a copied palette is changed, so the scroll area's other colours
    // stay as they were.
    clear.setColor(QPalette::Window, Qt::transparent);
    scroll->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches this filling on for the widget it takes; set
    // earlier, it would be undone and the content would cover the panel.
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}
