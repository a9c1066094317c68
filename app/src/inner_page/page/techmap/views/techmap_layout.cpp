/*
 * Shows the list of section cards for the open growing area and swaps it in place for the editor
 * of one section. TechmapLayout keeps both in a stack and picks one in _follow, from the arguments
 * its controller holds. TechmapInnerPage builds everything around the cards anew when the
 * connection turns offline or back, while TechmapSectionsView renews only the cards. Both work in
 * the same way: an Effect reads the watched values and schedules a DeferredRebuild, whose callback
 * does the building, so the rebuild object must exist before the effect.
 */
#include "inner_page/page/techmap/views/techmap_layout.h"

#include "common/connectivity/network_status_getter.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/add_crop_button.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/placeholder_page.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int sectionCardSpacing = 20;

bool isExpertUser()
{
    // The hook may be left uninstalled; the user then counts as no expert and gets the add-crop
    // button.
    const auto &isExpert = InnerPageHooks::installed().isExpert;
    return isExpert && isExpert();
}

// The wide header: the title, the growing-area picker and, at the right, the add-crop and
// settings buttons (an expert sees only the settings button).
QWidget *techmapLargeHeader(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner,
                            double windowWidth, QWidget *parent)
{
    const bool compact = InnerPageWebBreakpoints::isCompactSidebar(windowWidth);
    // The limit itself is tight: a width of 1200 gives controls 32 high with a gap of 8, a width
    // of 1201 gives 34 and 12.
    const bool tight = windowWidth <= 1200;
    const int height = tight ? 32 : 34;
    const int gap = tight ? 8 : 12;
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *title = new StyledLabel(translate(QStringLiteral("technological_maps")),
                                  TextStyleSelector::getHeaderInnerPageStyle(parent), header);
    row->addWidget(title);
    row->addSpacing(24);
    row->addWidget(new GrowingAreaPicker(inner, tight ? 126 : 150, height,
                                         tight ? QMargins(10, 8, 10, 8) : QMargins(12, 8, 12, 8), header));
    // The stretch takes the spare width, which pushes the buttons that follow to the right edge.
    row->addStretch(1);
    if (!isExpertUser()) {
        // The tap handler holds a guarded pointer, so a tap after the controller has gone does
        // nothing.
        QPointer<InnerHousekindPageController> owner(&controller);
        // The labelled pill, only its plus while the side menu is compact.
        auto *add = new AddCropButton(AddCropButton::Options{.iconOnlyOnCompactSidebar = true,
                                                             .iconSize = height,
                                                             .onTap =
                                                                 [owner] {
                                                                     if (owner)
                                                                         owner->addHousekind();
                                                                 }},
                                      header);
        add->setObjectName(QStringLiteral("techmapAddCrop"));
        row->addSpacing(gap);
        row->addWidget(add);
    }
    row->addSpacing(gap);
    row->addWidget(new GrowingAreaSettingsButton(inner, compact, height, header));
    return header;
}

QWidget *offlineNotice(QWidget *parent)
{
    return new OfflineInfoContainer(translate(QStringLiteral("offline_mode_tasks_notes_and_indicators_hint")), parent);
}

} // namespace

// --- TechmapSectionsView ---

TechmapSectionsView::TechmapSectionsView(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner,
                                         bool wide, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _wide(wide)
{
    // Only the narrow form owns a layout. The wide form sets card geometry by hand in _place, and
    // a layout here would move the cards again. _build relies on this when it casts layout() to a
    // QVBoxLayout.
    if (!_wide) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
    }
    // Made before the effect, whose callback calls schedule() on it. As the later member, the
    // effect is also destroyed first.
    _rebuild = std::make_unique<DeferredRebuild>(this, [this] { _build(); });
    // The values are read only to be watched, so their results are dropped; _build reads them
    // again when it runs. Nothing else calls _build.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_inner.sections.value();
        (void)_inner.isPageLoading.value();
        (void)NetworkStatusGetter::connectionMode().value();
        _rebuild->schedule();
    });
}

TechmapSectionsView::~TechmapSectionsView() = default;

void TechmapSectionsView::_build()
{
    // Deleting a card also takes it out of the column layout. The list must be cleared as well,
    // because qDeleteAll leaves the old pointers in it.
    qDeleteAll(_cards);
    _cards.clear();
    const QList<SectionModel> sections = _inner.sections.value();
    _controller.syncSectionButtonStates(int(sections.size()));
    // Skeletons need both the loading flag and an online connection; in any other mode the held
    // sections show as normal cards even while the flag is up.
    const bool skeleton = _inner.isPageLoading.value() && NetworkStatusGetter::connectionMode().value() == AppConnectionMode::online;
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    for (int i = 0; i < sections.size(); ++i) {
        auto *card = new SectionCard(&_controller, sections[i], i, _wide, skeleton, this);
        _cards.append(card);
        if (!_wide) {
            auto *column = static_cast<QVBoxLayout *>(layout());
            column->addWidget(card);
            column->setContentsMargins(padding, 0, padding, 0);
        }
        // A child made after its parent is already on screen stays hidden until it is shown
        // explicitly.
        card->show();
    }
    // New cards bring no resize event to this widget, so the wrap has to be laid out here too.
    _place();
}

void TechmapSectionsView::_place()
{
    if (!_wide)
        return;
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    // Clamped to 0 for a widget narrower than its two paddings.
    const double available = qMax(0, width() - 2 * padding);
    _cardWidth = resolveCardWidth(int(_cards.size()), available);
    int x = padding;
    int y = 0;
    for (SectionCard *card : std::as_const(_cards)) {
        // With padding 20, 1000 available and cards 320 wide, cards start at 20, 360 and 700. The
        // third ends at 1020, within the limit of 1020.5, and a fourth at 1040 would not fit, so
        // it starts the next row. The half pixel tolerates fractional widths; the first test keeps
        // a card that is too wide for the row from leaving an empty row before it.
        if (x > padding && x + _cardWidth > padding + available + 0.5) {
            x = padding;
            y += SectionCard::wideHeight + sectionCardSpacing;
        }
        card->setGeometry(x, y, int(_cardWidth), SectionCard::wideHeight);
        x += int(_cardWidth) + sectionCardSpacing;
    }
    // Without a layout the widget reports no height of its own, so the minimum tells the scroll
    // area how far the rows reach.
    setMinimumHeight(_cards.isEmpty() ? 0 : y + SectionCard::wideHeight);
}

void TechmapSectionsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _place();
}

// --- TechmapInnerPage ---

TechmapInnerPage::TechmapInnerPage(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner, bool wide,
                                   QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _wide(wide)
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // The callback reads _offline when it runs, so a mode that changed after scheduling is still
    // built correctly.
    _rebuild = std::make_unique<DeferredRebuild>(this, [this] { _build(_offline); });
    _effect = std::make_unique<Effect>(this, [this] {
        const bool offline = NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline;
        // The first run passes because nothing is built yet. Later runs pass only when offline
        // starts or ends; other mode changes keep the body and its scroll position.
        if (_built && offline == _offline)
            return;
        _offline = offline;
        _built = true;
        _rebuild->schedule();
    });
}

TechmapInnerPage::~TechmapInnerPage() = default;

void TechmapInnerPage::_build(bool offline)
{
    // The old body goes at once, with the header and cards inside it, and leaves _column before
    // the new one is added. _body and _sections are guarded pointers and become null with it.
    if (_body)
        delete _body;
    QVBoxLayout *content = nullptr;
    QScrollArea *scroll = pageScrollArea(this, &content);
    _body = scroll;
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    const double windowWidth = CustomSizeSelection::getWidth(this);
    content->setContentsMargins(0, 0, 0, 42);
    content->setSpacing(0);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(padding, 0, padding, 0);
    top->setSpacing(0);
    // The wide header needs a connection. Offline, a wide window gets the plain area selection
    // below, without the app bar that narrow windows have.
    if (_wide && !offline) {
        top->addSpacing(windowWidth > 1200 ? 40 : 20);
        top->addWidget(techmapLargeHeader(_controller, _inner, windowWidth, scroll->widget()));
    } else {
        if (!_wide) {
            // The bar's back arrow leaves the inner page; its action opens the growing-area settings.
            QList<QWidget *> actions;
            if (!offline)
                actions.append(new GrowingAreaSettingsButton(_inner, true, 34));
            content->addWidget(new CustomAppBar({}, actions, KitColors::page, std::nullopt, scroll->widget()));
        }
        top->addSpacing(12);
        top->addWidget(new GrowingAreaSelection(_inner, scroll->widget()));
    }
    content->addLayout(top);
    // No cards are created offline, so sectionsView() returns null until a rebuild with a
    // connection.
    if (offline) {
        content->addSpacing(24);
        auto *notice = new QHBoxLayout;
        notice->setContentsMargins(padding, 0, padding, 0);
        notice->addWidget(offlineNotice(scroll->widget()));
        content->addLayout(notice);
        content->addStretch(1);
        _sections = nullptr;
        _column->addWidget(scroll);
        return;
    }
    content->addSpacing(24);
    _sections = new TechmapSectionsView(_controller, _inner, _wide, scroll->widget());
    content->addWidget(_sections);
    content->addSpacing(8);
    // Wide windows have this button in their header, so it is added here only for narrow ones.
    // Both carry the same object name and are never built together.
    if (!_wide && !isExpertUser()) {
        QPointer<InnerHousekindPageController> owner(&_controller);
        auto *add = new AddCropButton(AddCropButton::Options{.onTap =
                                                                 [owner] {
                                                                     if (owner)
                                                                         owner->addHousekind();
                                                                 }},
                                      scroll->widget());
        add->setObjectName(QStringLiteral("techmapAddCrop"));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(padding, 0, padding, 0);
        row->addWidget(add, 0, Qt::AlignLeft);
        content->addLayout(row);
    }
    content->addStretch(1);
    _column->addWidget(scroll);
}

// --- TechmapLayout ---

TechmapLayout::TechmapLayout(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner, bool wide,
                             QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    _stack = new QStackedLayout(this);
    // The list page lives as long as the layout, so leaving the editor returns to it without
    // building it again.
    _innerPage = new TechmapInnerPage(controller, inner, wide, this);
    _stack->addWidget(_innerPage);
    connect(&controller, &InnerHousekindPageController::subTechmapPageUpdated, this, [this] { _follow(); });
    // Called once by hand, since sub-page arguments set before the connection above bring no
    // signal.
    _follow();
}

void TechmapLayout::_follow()
{
    const std::optional<QVariantMap> arguments = _controller.customizationArguments();
    if (!arguments) {
        _stack->setCurrentWidget(_innerPage);
        // Deletion waits for the event loop, so an editor whose own action led here is not
        // destroyed in the middle of its handler.
        if (_editor)
            _editor->deleteLater();
        // Cleared now because the deletion is delayed: an editor opened before it happens would
        // otherwise meet the old pointer below and not be built.
        _editor = nullptr;
        return;
    }
    // An open editor is kept as it is; new arguments reach an editor only after the controller has
    // had none in between.
    if (_editor)
        return;
    const auto &build = InnerPageHooks::installed().buildTechmapEditor;
    _editor = build ? build(*arguments, this) : new PlaceholderPage(QStringLiteral("TechmapStepPage"), InnerHousekindPageController::customizationPage, this);
    _stack->addWidget(_editor);
    _stack->setCurrentWidget(_editor);
}
