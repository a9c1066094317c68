#include "tech_maps/presentation/choose_step_tech_map_page.h"

#include "analytics/analytics_events.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/page_wrapper_techmap_page.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_mobile_layout.h"
#include "tech_maps/presentation/techmap_header.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The page frame's distance from the window's top.
constexpr double pageTopPadding = 20;
// The skeleton's column, and on windows over 1200 px the empty room at its right.
constexpr int skeletonColumnWidth = 550;
constexpr int skeletonRightRoom = 40 + 348;

// Grey rounded blocks, shimmered as a whole.
class SkeletonBlocks final : public QWidget {
public:
    explicit SkeletonBlocks(bool wide)
        : _wide(wide)
    {
        setMinimumHeight(800);
    }

    // As wide as the stage cards it stands for.
    QSize sizeHint() const override { return {skeletonColumnWidth, 800}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, QColor(0xFFEDEDEDu));
        const int full = qMin(width(), 550);
        int y = 18;
        const auto bar = [&](int w, int h, int after, qreal radius = 8) {
            painter.drawRoundedRect(QRectF(0, y, w, h), radius, radius);
            y += h + after;
        };
        bar(180, 32, 4);
        bar(150, 32, 18);
        bar(56, 56, 42, 28);
        bar(200, 24, 24);
        bar(full, 80, 42);
        bar(200, 24, 24);
        bar(full, qMax(0, height() - y - 32), 32);
        (void)_wide;
    }

private:
    bool _wide;
};

// The strip under the wide editor while a crop is planted: the hint and "skip".
QWidget *makeSkipBar(ChooseStepController &controller, const StageModel &initial)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("skipBar"));
    bar->setFixedHeight(60);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#skipBar { background: white; border-top: 1px solid #DCDCDC; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 0);
    row->addStretch(1);
    QLabel *hint = TechmapViewKit::label(translate(QStringLiteral("skip_techmap_Stage")), TechmapViewKit::textStyle(Qt::black, 14));
    row->addWidget(hint);
    row->addSpacing(60);
    QPointer<ChooseStepController> owner(&controller);
    auto *skip = new WhiteButton({.onPressed =
                                      [owner, initial] {
                                          if (owner)
                                              owner->chooseSkipInitialStep(initial);
                                      },
                                  .label = translate(QStringLiteral("skip"))});
    skip->setObjectName(QStringLiteral("skipButton"));
    skip->setFixedSize(120, 40);
    row->addWidget(skip);
    row->addStretch(1);
    return bar;
}

} // namespace

QWidget *makeSkeletonChooseStep(const ChooseStepController &controller, bool wide)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("skeletonChooseStep"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeAppBarSelect(controller, QString()));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *blocks = new SkeletonShimmer(new SkeletonBlocks(wide), std::chrono::milliseconds(1500));
    blocks->setObjectName(QStringLiteral("skeletonColumn"));
    if (wide && CustomSizeSelection::isMoreThen1200()) {
        // Where the stage cards will stand: at the right, before the room of the stage panel
        // (348 px) and the content's right padding (40 px on windows this wide).
        row->setContentsMargins(0, 0, 0, 0);
        blocks->setFixedWidth(skeletonColumnWidth);
        row->addStretch(1);
        row->addWidget(blocks, 0, Qt::AlignTop | Qt::AlignRight);
        row->addSpacing(skeletonRightRoom);
    } else {
        row->setContentsMargins(wide ? 40 : 20, 0, wide ? 40 : 20, 0);
        blocks->setMaximumWidth(skeletonColumnWidth);
        row->addWidget(blocks, wide ? 0 : 1, Qt::AlignTop);
        if (wide)
            row->addStretch(1);
    }
    column->addLayout(row, 1);
    return page;
}

TechmapChooseStepLayoutSelection::TechmapChooseStepLayoutSelection(ChooseStepController &controller, bool ownPage,
                                                                   QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _ownPage(ownPage)
{
    setObjectName(QStringLiteral("techmapChooseStepLayoutSelection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _wide = CustomSizeSelection::isMoreThen550(this);
    // The layouts are built outside the effect, which watches only the loading state.
    _rebuild = std::make_unique<DeferredRebuild>(this, [this] { render(); });
    _effect = std::make_unique<Effect>(this, [this] {
        if (!_controller)
            return;
        const bool loading = _controller->isPageLoading.value() || (!_ownPage && !_controller->techmap.value());
        if (loading != _loading || !_shown)
            _rebuild->schedule();
        _loading = loading;
    });
}

TechmapChooseStepLayoutSelection::~TechmapChooseStepLayoutSelection()
{
    _effect.reset();
    _rebuild.reset();
}

void TechmapChooseStepLayoutSelection::show(QWidget *content)
{
    if (_shown)
        _shown->deleteLater();
    _shown = content;
    layout()->addWidget(content);
}

void TechmapChooseStepLayoutSelection::render()
{
    if (!_controller)
        return;
    ChooseStepController &controller = *_controller;
    // Tested when the layout is built, not when the selection was made: by then it stands in
    // its window, which made before would build the other layout first and then this one.
    _wide = CustomSizeSelection::isMoreThen550(this);
    AnalyticsSelectTechmapStepRepository::send(AnalyticsSelectTechmapStepRepository::selectTechmapStepEventClear);
    if (_loading) {
        show(makeSkeletonChooseStep(controller, _wide));
        return;
    }
    if (!_wide) {
        show(new ChooseStepMobileLayout(controller));
        return;
    }
    const bool backButton = !_ownPage && controller.sectionNavigation() != SectionNavigation::create;
    // Made inside this window, so that it knows how much of its lists the window shows.
    if (!_ownPage) {
        show(new ChooseStepLargeLayout(controller, backButton, std::nullopt, this));
        return;
    }
    QWidget *skipBar = nullptr;
    if (const std::optional<StageModel> initial = controller.initialStage();
        initial && controller.sectionNavigation() == SectionNavigation::create)
        skipBar = makeSkipBar(controller, *initial);
    // Told the height of the frame it will stand in, the layout builds no more of its lists
    // than that frame shows.
    std::optional<int> frameHeight;
    if (window() != this)
        frameHeight = int(PageWrapperTechmapPage::frameHeight(window()->height(), pageTopPadding, skipBar));
    auto *large = new ChooseStepLargeLayout(controller, backButton, frameHeight, this);
    // Also made inside this window, so that it takes the wide presentation at once and moves
    // the layout into its frame once.
    show(new PageWrapperTechmapPage(large, true, pageTopPadding, skipBar, this));
}

void TechmapChooseStepLayoutSelection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A build still to come tests the width itself.
    if (CustomSizeSelection::isMoreThen550(this) != _wide && !_rebuild->isPending())
        render();
}

ChooseStepTechMapPage::ChooseStepTechMapPage(ChooseStepController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChooseStepTechMapPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TechmapChooseStepLayoutSelection(controller, true));
}
