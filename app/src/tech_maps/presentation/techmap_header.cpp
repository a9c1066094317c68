/*
 * Builds the title row at the top of the editor and handles the way back out of it. Title state
 * lives in the controller: an Effect reruns render(), which copies that state into the widgets,
 * while typing, focus changes and taps go back through the controller's methods. On wide windows
 * the title gives its place to an in-place field, and a status slot slides open beside it. Back
 * taps go through techmapEditorBack(), which asks the installed hooks first and then falls back on
 * the navigator.
 */
#include "tech_maps/presentation/techmap_header.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/loaders/save_state_line.h"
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

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#endif

#include <cstdlib>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// How long the in-place field takes to change its size.
constexpr auto fieldResize = 140ms;

// The calls that led here, one a line, as far as the build can tell them.
QString stackTrace()
{
#if __has_include(<execinfo.h>)
    // Calls deeper than 32 frames are cut off the trace.
    void *frames[32];
    const int count = backtrace(frames, 32);
    char **names = backtrace_symbols(frames, count);
    // backtrace_symbols() returns null when it cannot allocate its result.
    if (!names)
        return QStringLiteral("(no stack trace)");
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::fromLocal8Bit(names[i]));
    // The names share one malloc block with the pointer array, so a single free releases them all;
    // the strings must be copied into the list before it.
    free(names);
    return lines.join(u'\n');
#else
    return QStringLiteral("(no stack trace in this build)");
#endif
}

// Keeps a missing value apart from an empty one in the log: no value prints as "null", an empty
// text as nothing.
QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

} // namespace

void techmapEditorBack(const char *tag)
{
    const TechMapHooks &hooks = TechMapHooks::installed();
    Navigator *navigator = Navigator::instance();
    // A lambda rather than a stored bool, so each log line reports the dialog state at its own
    // moment; without a navigator it answers false.
    const auto dialogOpen = [navigator] { return navigator && navigator->overlay().isDialogOpen(); };
    const auto closeTopmost = [navigator] {
        if (navigator)
            navigator->back();
    };
    // Starts as the fallback and changes just before the inner hook is called, so the catch block
    // can name the step that threw.
    QString branch = QStringLiteral("branch=close topmost route");
    try {
        // An unset hook and a hook that finds no inner tab both end as nullopt, which leads to
        // closing the topmost route.
        const std::optional<TechMapHooks::InnerTechmapTab> inner =
            hooks.innerTechmapTab ? hooks.innerTechmapTab() : std::nullopt;
        qCInfo(lcTechMaps).noquote().nospace()
            << tag << "back tap | route=" << (navigator ? navigator->currentRoute() : QString())
            << " | hasInnerController=" << inner.has_value()
            << " | subPage=" << orNull(inner ? std::optional(inner->subPage) : std::nullopt)
            << " | stackLen=" << orNull(inner ? std::optional(QString::number(inner->stackLength)) : std::nullopt)
            << " | isDialogOpen=" << dialogOpen();
        // The inner page handles the tap only if it exists, shows its editor and the back hook is
        // set. The return then keeps the route from closing too; if the hook throws, the return is
        // skipped and the route closes after all.
        if (inner && inner->showsEditor && hooks.backNavigation) {
            branch = QStringLiteral("branch=inner.backNavigation()");
            qCInfo(lcTechMaps).noquote().nospace() << tag << branch;
            hooks.backNavigation();
            return;
        }
        qCInfo(lcTechMaps).noquote().nospace() << tag << "close topmost route | isDialogOpen=" << dialogOpen();
    } catch (const std::exception &error) {
        qCWarning(lcTechMaps).noquote().nospace()
            << tag << "catch while handling back tap | error=" << error.what() << " | isDialogOpen=" << dialogOpen();
        // The stack is already unwound here, so the trace shows who called techmapEditorBack(),
        // not where the exception was thrown.
        qCWarning(lcTechMaps).noquote().nospace() << tag << "stack trace:\n" << stackTrace();
        qCWarning(lcTechMaps).noquote().nospace() << tag << "caught in " << branch << "; closing the topmost route";
    }
    // Reached when no inner editor took the tap and also after a caught exception, so a failing
    // hook still lets the user out.
    closeTopmost();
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

    // The callbacks below can run after the controller is gone, so they hold a guarded pointer and
    // check it first.
    QPointer<ChooseStepController> owner(&controller);
    if (wide) {
        _field = new QLineEdit;
        _field->setObjectName(QStringLiteral("techmap_title_edit_field"));
        _field->setFont(titleStyle.font());
        _field->setFixedHeight(50);
        _field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; border-radius: 8px; padding: 0 12px;"
                                             " background: transparent; }"));
        // Focus changes of the field reach the controller through eventFilter().
        _field->installEventFilter(this);
        row->addWidget(_field, 1);
        // textEdited fires for the user's edits but not for setText(), so texts written by
        // render() or the handler below do not return to the controller as edits.
        connect(_field, &QLineEdit::textEdited, this, [owner](const QString &text) {
            if (owner)
                owner->onTechmapTitleChanged(text);
        });
        // Enter just drops the focus; the controller hears of it through the FocusOut branch of
        // eventFilter(), the same path as a click elsewhere.
        connect(_field, &QLineEdit::returnPressed, _field, [this] { _field->clearFocus(); });
        connect(&controller, &ChooseStepController::techmapTitleTextReplaced, this, [this, owner] {
            // setText() moves the cursor, so the field is rewritten only when the text really
            // differs; end(false) then puts the cursor after the last character without selecting.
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
    if (wide) {
        // Room after the title and its button; the in-place field takes it while editing.
        row->addStretch(1);
        _row = row;
        // render() changes the stretch factor by this position, so items may be added after the
        // stretch but not inserted before it later. Without a back button the row holds title 0,
        // field 1, spacing 2, button 3 and stretch 4; the back button and its spacing move the
        // stretch to 6.
        _trailingStretch = row->count() - 1;
    }

    _statusSlot = new QWidget;
    _statusSlot->setFixedWidth(statusSlotWidth);
    _statusSlot->hide();
    _slotAnimation.setDuration(int(fieldResize.count()));
    connect(&_slotAnimation, &QVariantAnimation::valueChanged, _statusSlot,
            [this](const QVariant &width) { _statusSlot->setFixedWidth(width.toInt()); });
    // A closing slot is hidden only here, once it has shrunk to 0; its full width is then restored
    // for the next unanimated opening. Stopping the animation early does not emit finished, so an
    // interrupted slide never gets here.
    connect(&_slotAnimation, &QVariantAnimation::finished, _statusSlot, [this] {
        _statusSlot->setFixedWidth(statusSlotWidth);
        _statusSlot->setVisible(_slotOpen);
    });
    auto *statusRow = new QHBoxLayout(_statusSlot);
    statusRow->setContentsMargins(40, 0, 0, 0);
    _status = new SaveStateLine(controller.isTechmapTitleSaving);
    _status->setObjectName(QStringLiteral("techmapTitleStatus"));
    statusRow->addWidget(_status);
    statusRow->addStretch(1);
    row->addWidget(_statusSlot);
    // Comes last because render() uses the title, button, slot and status without null checks.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

TechmapBigHeader::~TechmapBigHeader()
{
    // The effect goes first, so render() cannot run while the widgets are being torn down.
    _effect.reset();
}

QString TechmapBigHeader::statusText() const
{
    // isHidden() reads the slot's own flag, so the answer does not depend on whether the header
    // itself is on screen.
    return !_statusSlot->isHidden() ? _status->text() : QString();
}

void TechmapBigHeader::render()
{
    // Once the controller is gone, the row keeps what it showed last.
    if (!_controller)
        return;
    ChooseStepController &controller = *_controller;
    const std::optional<TechmapModel> map = controller.techmap.value();
    const QString mapName = map ? map->name : QString();
    // The narrow header has no field and no stored row, so it must return before the code below
    // touches them.
    if (!_wide) {
        _title->setText(mapName);
        _statusSlot->hide();
        return;
    }
    const bool editing = controller.isTechmapTitleEditing.value();
    const bool saving = controller.isTechmapTitleSaving.value();
    const bool visible = controller.isTechmapTitleStatusVisible.value();
    const bool saved = controller.isTechmapTitleSaved.value();
    // Outside editing, an empty title text gives way to the map's name: with "" and a map named
    // "Basil" the label reads "Basil".
    const QString text = controller.techmapTitleText.value().isEmpty() && !controller.isTechmapTitleEditing.value()
                             ? mapName
                             : controller.techmapTitleText.value();
    const bool status = saving || visible;
    _title->setText(text);
    _title->setVisible(!editing);
    _field->setVisible(editing);
    // Comparing first keeps the cursor in place while the user types, since the text then already
    // matches.
    if (editing && _field->text() != controller.techmapTitleText.value())
        _field->setText(controller.techmapTitleText.value());
    _change->setVisible(!editing && !status);
    // While editing, the stretch drops to 0 and the field, with factor 1, gets the free width;
    // afterwards the stretch takes it back and holds the title to the left.
    _row->setStretch(_trailingStretch, editing ? 0 : 1);
    setStatusSlotOpen(status, editing);
    // Saving wins over the rest, and the saved flag counts only while the status is visible.
    // Visible without saved means Failed; neither saving nor visible means None.
    _status->setState(saving             ? SaveStateLine::State::Saving
                      : visible && saved ? SaveStateLine::State::Saved
                      : visible          ? SaveStateLine::State::Failed
                                         : SaveStateLine::State::None);
    // The focus is requested through the event queue, after the current update is over. By then
    // the editing may have ended or the field may be gone, so the conditions are checked again.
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

void TechmapBigHeader::setStatusSlotOpen(bool open, bool animated)
{
    const bool running = _slotAnimation.state() == QAbstractAnimation::Running;
    // A repeated call for a resting slot does nothing. During a slide it goes on, so that a call
    // without animation can cut the slide short and settle at once.
    if (open == _slotOpen && !running)
        return;
    _slotOpen = open;
    _slotAnimation.stop();
    // stop() has skipped the finished handler, so the final width and visibility are set here.
    if (!animated) {
        _statusSlot->setFixedWidth(statusSlotWidth);
        _statusSlot->setVisible(open);
        return;
    }
    // The field gives way to the status (and takes the room back) gradually.
    const int from = _statusSlot->isHidden() ? 0 : _statusSlot->width();
    // The hidden slot rests at its full 245 px, so it must be narrowed before show() or it would
    // flash open. A slide turned round at 100 px carries on from 100 down to 0.
    _statusSlot->setFixedWidth(from);
    _statusSlot->show();
    _slotAnimation.setStartValue(from);
    _slotAnimation.setEndValue(open ? statusSlotWidth : 0);
    _slotAnimation.start();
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
    // The event is observed, not consumed: the field still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

QWidget *makeAppBarSelect(const ChooseStepController &controller, const QString &title)
{
    // During registration the back arrow closes the route directly, without asking the hooks as
    // techmapEditorBack() does.
    if (controller.navigation() == WarmhouseNavigation::registration)
        return new CustomAppBar([] {
            // Looked up at the tap, not when the bar is built, so the navigator may be absent or
            // replaced in between.
            if (Navigator *navigator = Navigator::instance())
                navigator->back();
        });
    return new CustomAppBarWithTitle(TechmapViewKit::label(title, TechmapViewKit::textStyle(Qt::black, 16, 300, 1.2)), true,
                                     [] { techmapEditorBack("[TM_NAV][app_bar_select] "); });
}
