#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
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
    _statusText = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 12, 400), _bar);
    _statusText->setObjectName(QStringLiteral("saveStatus"));
    auto *retry = new TapArea([this] {
        if (_flags.onRetry)
            _flags.onRetry();
    }, _bar);
    retry->setObjectName(QStringLiteral("retrySave"));
    auto *retryLayout = new QHBoxLayout(retry);
    retryLayout->setContentsMargins(8, 4, 8, 4);
    retryLayout->addWidget(new StyledLabel(translate(QStringLiteral("retry")), KitText::style(KitColors::secondaryText, 12, 500), retry));
    retry->setCursor(Qt::PointingHandCursor);
    _retry = retry;
    _close = new BackgroundContainerButton(34, KitIcon{QStringLiteral(":/assets/images/dialog_icons/cross_thin.svg"), KitColors::black},
                                           std::move(onClose), std::nullopt, _bar);
    _close->setObjectName(QStringLiteral("closeEditor"));
    auto *row = new QHBoxLayout(_bar);
    row->setContentsMargins(int(sideMargin), 20, int(sideMargin), 24);
    row->setSpacing(12);
    row->addWidget(_title);
    row->addWidget(_statusText);
    row->addWidget(_retry);
    row->addStretch(1);
    row->addWidget(_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_bar);
    const auto follow = [this] { _showStatus(); };
    if (_flags.saving)
        _onSaving = std::make_unique<QPropertyNotifier>(_flags.saving->addNotifier(follow));
    if (_flags.saved)
        _onSaved = std::make_unique<QPropertyNotifier>(_flags.saved->addNotifier(follow));
    if (_flags.failed)
        _onFailed = std::make_unique<QPropertyNotifier>(_flags.failed->addNotifier(follow));
    if (_scrollArea)
        connect(_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            const bool scrolled = value > 0;
            if (scrolled != _showsDivider) {
                _showsDivider = scrolled;
                update();
            }
        });
    _showStatus();
    refreshPresentation();
}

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
        break;
    case Status::saved:
        _statusText->setText(QStringLiteral("✓ ") + translate(QStringLiteral("changes_saved")));
        _statusText->setTextStyle(KitText::style(KitColors::purple, 12, 400));
        break;
    case Status::none:
        _statusText->clear();
        break;
    }
    _statusText->setVisible(status != Status::none);
    _retry->setVisible(status == Status::failed && bool(_flags.onRetry));
}

int StageRedactorAdditionalAppBar::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void StageRedactorAdditionalAppBar::present(int presentation)
{
    _bar->setVisible(presentation == WidePresentation);
}

void StageRedactorAdditionalAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::page);
    if (_showsDivider)
        painter.fillRect(QRect(0, height() - 1, width(), 1), KitColors::border);
}
