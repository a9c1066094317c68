/*
 * Builds a page header whose save state follows three optional flags and whose visibility follows
 * the window's width. The constructor lays out the title, state area and close button inside one
 * bar, and the AdaptiveFrame overrides show or hide that bar and the title. The effect runs
 * _renderSaveState(), which turns the flags into one SaveLine and replaces the contents of the
 * state area.
 */
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/in_line_title_loader.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// Pages may leave out any of the flags; a null one counts as off.
bool flag(const QProperty<bool> *property)
{
    return property && property->value();
}

// The bar's own page-coloured background.
class BarBackground : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitColors::page);
    }
};

} // namespace

// _effect is the last member, so everything _renderSaveState() uses is built before it and
// destroyed after it. The flags are held by pointer and must stay alive as long as the effect can
// read them.
AdditionalAppBarWithLoading::AdditionalAppBarWithLoading(Options options, QWidget *parent)
    : AdaptiveFrame(parent)
    , _options(std::move(options))
    , _bar(new BarBackground)
    , _title(new ClampedText(_options.title, KitText::style(KitColors::secondaryText, 18, 300), 1))
    , _titleGap(new QWidget)
    , _state(new QWidget)
    , _stateLayout(new QHBoxLayout(_state))
    , _close(new BackgroundContainerButton(34, {KitIcons::close, KitColors::black}, _options.onClose))
    , _effect(this, [this] { _renderSaveState(); })
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_bar);
    auto *row = new QHBoxLayout(_bar);
    row->setContentsMargins(int(_options.leftPadding.value_or(0)), 24, int(_options.rightPadding.value_or(0)), 0);
    row->setSpacing(0);
    _titleGap->setFixedWidth(24);
    _stateLayout->setContentsMargins(0, 0, 0, 0);
    _stateLayout->setSpacing(0);
    row->addWidget(_title, 0, Qt::AlignVCenter);
    row->addWidget(_titleGap);
    // The state area takes the spare width, which keeps the close button at the far end even while
    // the title is hidden.
    row->addWidget(_state, 1);
    row->addSpacing(8);
    row->addWidget(_close);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refreshPresentation();
}

// Saving outranks failed, and failed outranks saved. A retry under way shows as saving though the
// failure flag is still on, and (false, true, true) gives Failed, so an earlier success cannot
// hide a failure.
AdditionalAppBarWithLoading::SaveLine AdditionalAppBarWithLoading::saveLineFor(bool isSaving, bool isSaved,
                                                                               bool isSaveFailed)
{
    if (isSaving)
        return SaveLine::Saving;
    if (isSaveFailed)
        return SaveLine::Failed;
    if (isSaved)
        return SaveLine::Saved;
    return SaveLine::None;
}

bool AdditionalAppBarWithLoading::showsTitle() const
{
    return CustomSizeSelection::isMoreThen1200(this) && !_options.title.isEmpty();
}

QString AdditionalAppBarWithLoading::saveText() const
{
    return _saveState ? _saveState->text() : QString();
}

int AdditionalAppBarWithLoading::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void AdditionalAppBarWithLoading::present(int presentation)
{
    // Hidden, the bar takes no space in the page's column.
    _bar->setVisible(presentation == WidePresentation);
    // 24 is the row's top margin and 34 the close button's size, 58 in all; they must match the
    // values in the constructor.
    setFixedHeight(presentation == WidePresentation ? 24 + 34 : 0);
}

void AdditionalAppBarWithLoading::windowResized()
{
    const bool title = showsTitle();
    // The gap goes with the title, so without one the save state starts at the row's left margin.
    _title->setVisible(title);
    _titleGap->setVisible(title);
}

void AdditionalAppBarWithLoading::_renderSaveState()
{
    // Read every flag, so that the line is rebuilt whichever of them changes.
    const bool saving = flag(_options.isSaving);
    const bool saved = flag(_options.isSaved);
    const bool failed = flag(_options.isSaveFailed);
    _line = saveLineFor(saving, saved, failed);

    KitLayout::clear(_stateLayout);
    // Reset on each run so that retryButton() returns null unless this run builds a button.
    _retry = nullptr;
    _saveState = new SaveStateLine(_options.isSaving ? *_options.isSaving : _notSaving);
    _saveState->setState(_line);
    _stateLayout->addWidget(_saveState);
    // A failure without a retry handler shows the state line alone.
    if (_line == SaveLine::Failed && _options.onRetry) {
        auto *content = new QWidget;
        auto *retryRow = new QHBoxLayout(content);
        retryRow->setContentsMargins(0, 0, 0, 0);
        retryRow->setSpacing(8);
        // The icon's own handler is empty; the retry action belongs to the container around the
        // icon and label.
        retryRow->addWidget(new IconBoxButton({}, {KitIcons::arrowClockwise, KitColors::black}, {.size = 18, .innerSpace = 0}));
        retryRow->addWidget(new StyledLabel(translate(QStringLiteral("retry")), KitText::style(KitColors::black, 14, 300)));
        _retry = new BaseGrayContainer(content, _options.onRetry, QMargins(12, 6, 12, 6));
        _stateLayout->addSpacing(8);
        _stateLayout->addWidget(_retry);
    }
    _stateLayout->addStretch(1);
}
