/*
 * Builds the page once as a fixed frame of layouts and refills two of them when the controller's
 * state changes. An effect reads the loading flag, the map list and the request flag, and
 * schedules a deferred rebuild instead of refilling the layouts itself. The rebuild empties both
 * layouts and then fills them with skeleton rows, the notice with its request button, or a row for
 * each map. Presses on the buttons and rows go back to the controller through guarded pointers.
 */
#include "crop/presentation/select_tech_map_page.h"

#include "analytics/analytics_events.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "crop/application/techmap_controller.h"
#include "crop/presentation/crop_widgets.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

// The layouts and the spacer are set up before the effect is made, because the rebuild it
// schedules uses them without a null check. The controller is held by reference, so it has to
// outlive the effect and a pending rebuild.
SelectTechMapPage::SelectTechMapPage(TechmapController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _deferred(this, [this] { _rebuild(); })
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(0);
    // The header reads "… for" the chosen variety.
    auto *header = new StyledLabel(translate(QStringLiteral("select_tech_map_header")) + QLatin1Char(' ') + controller.variety().title.trimmed(),
                                   TextStyleSelector::heading24(), content);
    header->setWordWrap(true);
    column->addWidget(header);
    column->addSpacing(8);
    _block = new QVBoxLayout;
    _block->setSpacing(12);
    column->addLayout(_block);
    // The column owns the spacer; the pointer is kept because each rebuild may give it another
    // height.
    _listGap = new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(_listGap);
    _list = new QVBoxLayout;
    _list->setSpacing(0);
    column->addLayout(_list);
    column->addStretch(1);
    // A QPointer becomes null when the controller is destroyed, so a press on the back button
    // after that does nothing.
    QPointer<TechmapController> guard(&controller);
    FlowPageFrame::fill(this, content, nullptr,
                        FlowPageFrameOptions{.cardHeight = 650, .onBack = [guard] {
                                                  if (guard)
                                                      guard->back();
                                              }});
    // The values are read and discarded on purpose: the reads are what tie the effect to these
    // properties. Removing one would leave the page stale when that property changes.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isLoading.value();
        (void)_controller.techmaps.value();
        // Both branches read the flag, so the effect depends on it even while no button exists. An
        // existing button also gets its loading state at once, ahead of the deferred rebuild.
        if (_request)
            _request->setLoading(_controller.isRequestSending.value());
        else
            (void)_controller.isRequestSending.value();
        _deferred.schedule();
    });
}

// The height comes from the spacer itself, so it is 20 until a rebuild sets another one.
int SelectTechMapPage::listGap() const
{
    return _listGap->sizeHint().height();
}

// Skeleton rows fail the cast and are skipped, so the result is empty while the page loads.
QList<TechmapListElement *> SelectTechMapPage::rows() const
{
    QList<TechmapListElement *> found;
    for (int i = 0; i < _list->count(); ++i) {
        if (auto *row = qobject_cast<TechmapListElement *>(_list->itemAt(i)->widget()))
            found.append(row);
    }
    return found;
}

void SelectTechMapPage::_rebuild()
{
    const bool loading = _controller.isLoading.value();
    const QList<SimpleTechmapModel> maps = _controller.techmaps.value();
    const QString varietyTitle = _controller.variety().title;
    KitLayout::clear(_block);
    KitLayout::clear(_list);
    // The button stood in the block that was just cleared, and the effect tests this pointer, so
    // it must not keep the old address.
    _request = nullptr;
    _showsSkeleton = loading;
    _showsNoMap = !loading && maps.isEmpty();
    // Between the header and the list: 18 px over an empty list, else 20 px on wide windows
    // and 32 px on narrow ones.
    const int gap = maps.isEmpty() ? 18 : (CustomSizeSelection::isMoreThen550(this) ? 20 : 32);
    // Changing a spacer that is already in a layout does not make the layout measure again. The
    // list is nested, so the outer column is reached through the parent widget and invalidated
    // there.
    if (_listGap->sizeHint().height() != gap) {
        _listGap->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (QLayout *column = _list->parentWidget() ? _list->parentWidget()->layout() : nullptr)
            column->invalidate();
    }
    if (_showsNoMap) {
        AnalyticsSelectTechmapRepository::noTechmapForCropEvent(varietyTitle);
        auto *notice = new StyledLabel(translate(QStringLiteral("no_techmap_for_crop"), {{QStringLiteral("name"), varietyTitle}}),
                                       KitText::style(KitColors::black, 16, 300));
        notice->setWordWrap(true);
        _block->addWidget(notice);
        QPointer<TechmapController> guard(&_controller);
        // The button is new on each rebuild, so a request already under way has to be passed in
        // for it to start in its loading state.
        _request = new DonePurpleButton(ButtonOptions{.onPressed = [guard] {
                                                          if (guard)
                                                              guard->sendNewTechmapRequest();
                                                      },
                                                      .label = translate(QStringLiteral("send_techmap_request")),
                                                      .isLoading = _controller.isRequestSending.value()});
        _block->addWidget(_request);
        auto *solution = new StyledLabel(translate(QStringLiteral("no_techmap_for_crop_solution_text")),
                                         KitText::style(KitColors::secondaryText, 14, 300));
        solution->setWordWrap(true);
        _block->addWidget(solution);
        return;
    }
    // The success event waits for the loaded list; the skeleton shares the description below but
    // reports nothing.
    if (!loading)
        AnalyticsSelectTechmapRepository::fullSuccessEvent(varietyTitle);
    auto *description = new StyledLabel(translate(QStringLiteral("select_tech_map_description")),
                                        KitText::style(KitColors::secondaryText, 16, 300));
    description->setWordWrap(true);
    _block->addWidget(description);
    if (loading) {
        for (int i = 0; i < 4; ++i)
            _list->addWidget(new TechmapSkeletonElement);
        return;
    }
    QPointer<TechmapController> guard(&_controller);
    // Each row gets its own copy of the guard and hands back the map that was chosen.
    for (const SimpleTechmapModel &map : maps)
        _list->addWidget(new TechmapListElement(map, [guard](const SimpleTechmapModel &chosen) {
            if (guard)
                guard->openTechmapDetails(chosen);
        }));
}
