#include "tech_maps/presentation/techmap_header.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/presentation/techmap_view_kit.h"
#include "tech_maps/tech_maps_log.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

void techmapEditorBack(const char *tag)
{
    const TechMapHooks &hooks = TechMapHooks::installed();
    Navigator *navigator = Navigator::instance();
    const bool subPage = hooks.isEditorSubPageOpen && hooks.isEditorSubPageOpen();
    qCInfo(lcTechMaps).noquote() << tag << "back tap | route=" << (navigator ? navigator->currentRoute() : QString())
                                 << "| editorSubPage=" << subPage
                                 << "| isDialogOpen=" << (navigator && navigator->overlay().isDialogOpen());
    try {
        if (subPage && hooks.backNavigation) {
            hooks.backNavigation();
            return;
        }
    } catch (const std::exception &error) {
        qCWarning(lcTechMaps).noquote() << tag << "catch while handling back tap | error=" << error.what();
    }
    if (navigator)
        navigator->back();
}

TechmapBigHeader::TechmapBigHeader(ChooseStepController &controller, bool wide, bool showBackButton, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _wide(wide)
{
    setObjectName(QStringLiteral("techmapBigHeader"));
    auto *column = new QVBoxLayout(this);
    const int side = int(wide ? ScreenPadding::getScreenPadding() : ScreenPadding::getScreenPaddingNoPaddingsForLangeScreen());
    column->setContentsMargins(side, 20, side, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row);
    if (wide && showBackButton) {
        row->addWidget(new AppBackButton([] { techmapEditorBack("[TM_NAV][header_large] "); }), 0, Qt::AlignVCenter);
        row->addSpacing(24);
    }
    const TextStyle titleStyle = wide ? TextStyleSelector::getHeaderInnerPageStyle() : TechmapViewKit::textStyle(Qt::black, 24, 400, 1.2);
    _title = new ClampedText(QString(), titleStyle, 1);
    _title->setObjectName(QStringLiteral("techmapTitle"));
    _title->setContentsMargins(0, 8, 0, 8);
    // Wide: the title and its button hug the left edge; narrow: the title fills the row.
    _title->setSizePolicy(wide ? QSizePolicy::Maximum : QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_title, wide ? 0 : 1, Qt::AlignVCenter);

    QPointer<ChooseStepController> owner(&controller);
    if (wide) {
        _field = new QLineEdit;
        _field->setObjectName(QStringLiteral("techmap_title_edit_field"));
        _field->setFont(titleStyle.font());
        _field->setFixedHeight(50);
        _field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; border-radius: 8px; padding: 0 12px;"
                                             " background: transparent; }"));
        _field->installEventFilter(this);
        _field->setReadOnly(!controller.mayEditMap());
        row->addWidget(_field, 1);
        connect(_field, &QLineEdit::textEdited, this, [owner](const QString &text) {
            if (owner)
                owner->onTechmapTitleChanged(text);
        });
        connect(_field, &QLineEdit::returnPressed, _field, [this] { _field->clearFocus(); });
        connect(&controller, &ChooseStepController::techmapTitleTextReplaced, this, [this, owner] {
            if (owner && _field->text() != owner->techmapTitleText.value()) {
                _field->setText(owner->techmapTitleText.value());
                _field->end(false);
            }
        });
    }
    row->addSpacing(24);
    _change = new BackgroundContainerButton(34, KitIcon{TechmapViewKit::changeIcon(), Qt::black}, [owner, wide] {
        if (!owner)
            return;
        if (wide)
            owner->startInlineTechmapTitleEdit();
        else
            owner->toTechmapTitleEditPage();
    });
    _change->setObjectName(QStringLiteral("techmapTitleChange"));
    row->addWidget(_change, 0, Qt::AlignVCenter);
    if (wide)
        row->addStretch(1);

    _statusSlot = new QWidget;
    _statusSlot->setFixedWidth(245);
    auto *statusRow = new QHBoxLayout(_statusSlot);
    statusRow->setContentsMargins(40, 0, 0, 0);
    _statusText = TechmapViewKit::label(QString(), TechmapViewKit::textStyle(TechmapViewKit::grey, 14));
    _statusText->setObjectName(QStringLiteral("techmapTitleStatus"));
    statusRow->addWidget(_statusText);
    row->addWidget(_statusSlot);
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

TechmapBigHeader::~TechmapBigHeader()
{
    _effect.reset();
}

QString TechmapBigHeader::statusText() const
{
    return _statusSlot->isVisible() || !_statusSlot->isHidden() ? _statusText->text() : QString();
}

void TechmapBigHeader::render()
{
    if (!_controller)
        return;
    ChooseStepController &controller = *_controller;
    const std::optional<TechmapModel> map = controller.techmap.value();
    const QString mapName = map ? map->name : QString();
    if (!_wide) {
        _title->setText(mapName);
        _statusSlot->hide();
        return;
    }
    const bool editing = controller.isTechmapTitleEditing.value();
    const bool saving = controller.isTechmapTitleSaving.value();
    const bool visible = controller.isTechmapTitleStatusVisible.value();
    const bool saved = controller.isTechmapTitleSaved.value();
    const QString text = controller.techmapTitleText.value().isEmpty() && !controller.isTechmapTitleEditing.value()
                             ? mapName
                             : controller.techmapTitleText.value();
    const bool status = saving || visible;
    _title->setText(text);
    _title->setVisible(!editing);
    _field->setVisible(editing);
    if (editing && _field->text() != controller.techmapTitleText.value())
        _field->setText(controller.techmapTitleText.value());
    _change->setVisible(!editing && !status);
    _statusSlot->setVisible(status);
    if (saving) {
        _statusText->setText(translate(QStringLiteral("saving_changes")));
        _statusText->setStyleSheet(QStringLiteral("color: #828282;"));
    } else if (visible && saved) {
        _statusText->setText(translate(QStringLiteral("changes_saved")));
        _statusText->setStyleSheet(QStringLiteral("color: #6865FF;"));
    } else if (visible) {
        _statusText->setText(translate(QStringLiteral("not_saved")));
        _statusText->setStyleSheet(QStringLiteral("color: #FF5A5A;"));
    } else {
        _statusText->clear();
    }
    if (editing && !isBeingTypedIn(_field)) {
        QPointer<QLineEdit> field(_field);
        QMetaObject::invokeMethod(
            this,
            [field] {
                if (field && field->isVisible() && !isBeingTypedIn(field))
                    field->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
}

bool TechmapBigHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field && _controller) {
        if (event->type() == QEvent::FocusIn) {
            _controller->setTechmapTitleFocused(true);
            _field->end(false);
        } else if (event->type() == QEvent::FocusOut && !isBeingTypedIn(_field)) {
            // A window that turns inactive keeps the field as its focus: the editing goes on.
            _controller->setTechmapTitleFocused(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *makeAppBarSelect(const ChooseStepController &controller, const QString &title)
{
    if (controller.navigation() == WarmhouseNavigation::registration)
        return new CustomAppBar([] {
            if (Navigator *navigator = Navigator::instance())
                navigator->back();
        });
    return new CustomAppBarWithTitle(TechmapViewKit::label(title, TechmapViewKit::textStyle(Qt::black, 16, 300, 1.2)), true,
                                     [] { techmapEditorBack("[TM_NAV][app_bar_select] "); });
}
