/*
 * Builds the header row of an editor and keeps it in step with up to three boolean properties and
 * a scroll bar. A change of a property runs _showStatus(), which reads them all again and settles
 * on one status, while scrolling only flips the divider flag and repaints. Width is handled apart
 * from both: present() shows or hides the whole inner bar and leaves the status as it is. The
 * properties are held by raw pointer, so the caller has to keep them alive as long as the header.
 */
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/in_line_title_loader.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

StageRedactorAdditionalAppBar::StageRedactorAdditionalAppBar(const QString &title, std::function<void()> onClose,
                                                             SaveStatusFlags flags, QAbstractScrollArea *scrollArea,
                                                             double sideMargin, QWidget *parent)
    : AdaptiveFrame(parent)
    , _flags(std::move(flags))
    , _scrollArea(scrollArea)
    , _bar(new QWidget(this))
{
    _title = new StyledLabel(title, KitText::style(KitColors::black, 14, 400), _bar);
    // The status: the small loader while saving, else the failed or the saved picture, then
    // its text; after a failure the grey retry button.
    if (_flags.saving)
        _loader = new InLineTitleLoader(*_flags.saving, _bar);
    _statusIcon = new QLabel(_bar);
    _statusIcon->setObjectName(QStringLiteral("saveStatusIcon"));
    _statusIcon->setFixedSize(18, 18);
    _statusText = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 12, 400), _bar);
    _statusText->setObjectName(QStringLiteral("saveStatus"));
    auto *retryContent = new QWidget;
    auto *retryLayout = new QHBoxLayout(retryContent);
    retryLayout->setContentsMargins(0, 0, 0, 0);
    retryLayout->setSpacing(6);
    auto *retryIcon = new QLabel(retryContent);
    retryIcon->setPixmap(KitIcon{KitIcons::arrowClockwise, KitColors::black}.pixmap(QSize(14, 14)));
    retryLayout->addWidget(retryIcon);
    retryLayout->addWidget(new StyledLabel(translate(QStringLiteral("retry")), KitText::style(KitColors::black, 12, 400), retryContent));
    // The callback is looked up at the tap, and an empty one is skipped, because calling an empty
    // std::function throws.
    _retry = new BaseGrayContainer(retryContent, [this] {
        if (_flags.onRetry)
            _flags.onRetry();
    }, QMargins(10, 4, 10, 4), _bar);
    _retry->setObjectName(QStringLiteral("retrySave"));
    _retry->setCursor(Qt::PointingHandCursor);
    _close = new BackgroundContainerButton(34, KitIcon{QStringLiteral(":/assets/images/dialog_icons/cross_thin.svg"), KitColors::black},
                                           std::move(onClose), std::nullopt, _bar);
    _close->setObjectName(QStringLiteral("closeEditor"));
    auto *row = new QHBoxLayout(_bar);
    // The side margin is cut to whole pixels, not rounded: 24.8 gives 24.
    row->setContentsMargins(int(sideMargin), 20, int(sideMargin), 24);
    row->setSpacing(12);
    row->addWidget(_title);
    auto *status = new QHBoxLayout;
    status->setSpacing(8);
    if (_loader)
        status->addWidget(_loader);
    status->addWidget(_statusIcon);
    status->addWidget(_statusText);
    row->addLayout(status);
    row->addWidget(_retry);
    // The stretch takes the spare width, which holds the title and status at the left and pushes
    // the close button to the end.
    row->addStretch(1);
    row->addWidget(_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_bar);
    const auto follow = [this] { _showStatus(); };
    // A notifier stops reporting when it is destroyed, so each is kept in a member. It reports
    // later changes only, not the value the property holds now.
    if (_flags.saving)
        _onSaving = std::make_unique<QPropertyNotifier>(_flags.saving->addNotifier(follow));
    if (_flags.saved)
        _onSaved = std::make_unique<QPropertyNotifier>(_flags.saved->addNotifier(follow));
    if (_flags.failed)
        _onFailed = std::make_unique<QPropertyNotifier>(_flags.failed->addNotifier(follow));
    // Repaints only when the divider appears or disappears: going from 0 to 40 triggers one
    // update, from 40 to 80 none.
    if (_scrollArea)
        connect(_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            const bool scrolled = value > 0;
            if (scrolled != _showsDivider) {
                _showsDivider = scrolled;
                update();
            }
        });
    // Shows the flags' starting values, which the notifiers above do not announce.
    _showStatus();
    // Comes after the bar is built, because present() uses it. The base constructor could not have
    // reached this class's overrides, since virtual calls made there stop at the base.
    refreshPresentation();
}

// Rebuilds the status from scratch, so the order in which the flags change does not matter. A
// missing flag counts as false, and the first true one in the chain wins: with saving false and
// both failed and saved true, the result is failed. The loader is not touched here; it was given
// the saving property itself.
void StageRedactorAdditionalAppBar::_showStatus()
{
    Status status = Status::none;
    if (_flags.saving && _flags.saving->value())
        status = Status::saving;
    else if (_flags.failed && _flags.failed->value())
        status = Status::failed;
    else if (_flags.saved && _flags.saved->value())
        status = Status::saved;
    _status = status;
    switch (status) {
    case Status::saving:
        _statusText->setText(translate(QStringLiteral("saving_changes")));
        _statusText->setTextStyle(KitText::style(KitColors::secondaryText, 12, 400));
        break;
    case Status::failed:
        _statusText->setText(translate(QStringLiteral("not_saved")));
        _statusText->setTextStyle(KitText::style(KitColors::errorRed, 12, 400));
        _statusIcon->setPixmap(KitIcon{KitIcons::exclamationCircle, KitColors::errorRed}.pixmap(QSize(18, 18)));
        break;
    case Status::saved:
        _statusText->setText(translate(QStringLiteral("changes_saved")));
        _statusText->setTextStyle(KitText::style(KitColors::purple, 12, 400));
        _statusIcon->setPixmap(KitIcon{KitIcons::checkCircle, KitColors::purple}.pixmap(QSize(18, 18)));
        break;
    case Status::none:
        // The icon keeps its last picture here and while saving; it is hidden below, and both
        // states that show it set a new one first.
        _statusText->clear();
        break;
    }
    _statusText->setVisible(status != Status::none);
    _statusIcon->setVisible(status == Status::failed || status == Status::saved);
    // Without a retry callback the button stays hidden even after a failure.
    _retry->setVisible(status == Status::failed && bool(_flags.onRetry));
}

int StageRedactorAdditionalAppBar::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void StageRedactorAdditionalAppBar::present(int presentation)
{
    // Hides the inner bar, not the header itself. The hidden bar drops out of the column, whose
    // margins are zero, so the layout then asks for no height.
    _bar->setVisible(presentation == WidePresentation);
}

void StageRedactorAdditionalAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::page);
    // The line is painted over the background in the last pixel row: at a height of 70 it fills
    // row 69.
    if (_showsDivider)
        painter.fillRect(QRect(0, height() - 1, width(), 1), KitColors::border);
}
