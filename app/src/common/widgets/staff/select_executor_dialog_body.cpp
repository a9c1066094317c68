/*
 * Builds the member picker's body and redraws it from a State given to update(). The widgets hold
 * no choice of their own: typing, row taps and the two buttons go out through Actions, and the
 * owner answers with a new State. update() turns the members into _listed, which feeds the keyed
 * rows and is also what tap() searches when a row reports its user's id. The loader, the rows and
 * the empty notice share one scroll area and are switched by visibility.
 */
#include "common/widgets/staff/select_executor_dialog_body.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One member: the name (else the e-mail) and a tick when selected.
class ExecutorRow : public TapArea {
public:
    ExecutorRow(const QString &text, bool selected, std::function<void()> onTap)
        : TapArea(std::move(onTap))
        , _text(text)
        , _selected(selected)
    {
        // The 30-high circle painted at 7 leaves 7 below it, so the painted offsets depend on this
        // height.
        setFixedHeight(44);
    }

    void setMember(const QString &text, bool selected)
    {
        if (text == _text && selected == _selected)
            return;
        _text = text;
        _selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::lavender);
        painter.drawEllipse(QRectF(0, 7, 30, 30));
        const QString initial = _text.left(1).toUpper();
        KitText::drawLine(painter, QRectF(0, 7, 30, 30), KitText::style(KitColors::purple, 14, 400), initial);
        // The text stops 30 short of the right edge to leave room for the tick: in a row 300 wide
        // it spans 40 to 270 and the tick 278 to 292.
        KitText::drawLine(painter, QRectF(40, 0, width() - 70, height()), KitText::style(KitColors::black, 14, 300), _text,
                          Qt::AlignLeft | Qt::AlignVCenter);
        if (_selected) {
            painter.setPen(QPen(KitColors::purple, 2));
            const double x = width() - 22;
            painter.drawPolyline(QPolygonF{QPointF(x, 22), QPointF(x + 5, 27), QPointF(x + 14, 17)});
        }
    }

private:
    QString _text;
    bool _selected;
};

} // namespace

// searchController may be null; a given one must outlive the user's editing of the field, since
// the edit handler keeps its plain pointer.
SelectExecutorDialogBody::SelectExecutorDialogBody(TextEditingController *searchController, Actions actions, QWidget *parent)
    : QWidget(parent)
    , _actions(std::move(actions))
    , _search(new QLineEdit)
    , _list(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(new StyledLabel(translate(QStringLiteral("select_whom")), TextStyleSelector::heading18()));
    _search->setPlaceholderText(translate(QStringLiteral("search_performer")));
    _search->setFixedHeight(40);
    _search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 8px; padding: 0 10px; }"));
    if (searchController)
        _search->setText(searchController->text());
    // textEdited fires for the user's typing but not for setText, so text coming from the
    // controller is not sent back to it or to onSearchChanged.
    connect(_search, &QLineEdit::textEdited, this, [this, searchController](const QString &text) {
        if (searchController)
            searchController->setText(text);
        if (_actions.onSearchChanged)
            _actions.onSearchChanged(text);
    });
    if (searchController) {
        connect(searchController, &TextEditingController::textChanged, this, [this](const QString &text) {
            // Typing sets the controller, whose signal may come straight back here; setText would
            // then move the caret to the end, so equal text is skipped.
            if (_search->text() != text)
                _search->setText(text);
        });
    }
    layout->addWidget(_search);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets _list grow to the viewport's height, which the stretches need to centre the loader.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(180);
    scroll->setWidget(_list);
    auto *list = new QVBoxLayout(_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    _loading = new QWidget(_list);
    auto *loading = new QVBoxLayout(_loading);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->addStretch(1);
    loading->addWidget(new AnimatedDots(KitColors::purple), 0, Qt::AlignCenter);
    loading->addStretch(1);
    list->addWidget(_loading, 1);
    _members = new QWidget(_list);
    auto *members = new QVBoxLayout(_members);
    members->setContentsMargins(0, 0, 0, 0);
    members->setSpacing(0);
    members->addStretch(1);
    list->addWidget(_members, 1);
    // A list with nobody in it (no member, or none matching the search) says so.
    auto *nobody = new StyledLabel(translate(QStringLiteral("select_executor_nobody_found")),
                                   KitText::style(KitColors::secondaryText, 14, 300), _list);
    nobody->setAlignment(Qt::AlignCenter);
    nobody->setWordWrap(true);
    _nobody = nobody;
    _nobody->setVisible(false);
    list->addWidget(_nobody, 1);
    // The rows follow each new list in place, by the user's id: a tick or a typed letter
    // changes only the rows it touches, and the pointer keeps its hover.
    _rows = std::make_unique<KeyedRows<Row>>(
        members, KeyedRows<Row>::Hooks{
                     .keyOf = [](const Row &row) { return row.user.id; },
                     .make = [this](const Row &row) -> QWidget * {
                         return new ExecutorRow(row.text, row.selected, [this, id = row.user.id] { tap(id); });
                     },
                     .update = [](QWidget *shown, const Row &row) { static_cast<ExecutorRow *>(shown)->setMember(row.text, row.selected); },
                 });
    layout->addWidget(scroll);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    layout->addWidget(divider);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The callbacks are looked up at each press and an unset one does nothing, while the labels
    // are read once, here.
    buttons->addWidget(new WhiteButton({.onPressed = [this] { if (_actions.onCancel) _actions.onCancel(); },
                                        .label = _actions.cancelText}), 1);
    buttons->addWidget(new PurpleButton({.onPressed = [this] { if (_actions.onConfirm) _actions.onConfirm(); },
                                         .label = _actions.confirmText}), 1);
    layout->addLayout(buttons);
}

SelectExecutorDialogBody::~SelectExecutorDialogBody() = default;

// Each call replaces the whole list. The name hides QWidget::update() for this class, so a plain
// repaint must be asked for as QWidget::update().
void SelectExecutorDialogBody::update(const State &state)
{
    _shown.clear();
    // Loading hides the rows as well, whereas being busy locks only the search field.
    _search->setReadOnly(state.isLoading || state.isBusy);
    _loading->setVisible(state.isLoading);
    _members->setVisible(!state.isLoading);
    _listed.clear();
    if (!state.isLoading) {
        for (const RoleCompanyEntry &entry : state.members) {
            if (!entry.user)
                continue;
            const Me &user = *entry.user;
            // An empty name counts as a missing one, so both fall back to the e-mail.
            const QString text = user.name.value_or(QString()).isEmpty() ? user.email : *user.name;
            _shown.append(text);
            // Without an isSelected function no row is ticked.
            _listed.append({user, text, state.isSelected && state.isSelected(user)});
        }
    }
    _rows->apply(_listed);
    // During loading the list is empty too, so the notice also needs the loading check.
    _nobody->setVisible(!state.isLoading && _listed.isEmpty());
}

// An id that is no longer listed is ignored.
void SelectExecutorDialogBody::tap(const QString &id)
{
    // The member as listed now, not as it was when its row was made.
    for (const Row &row : std::as_const(_listed)) {
        if (row.user.id == id) {
            if (_actions.onMemberTap)
                _actions.onMemberTap(row.user);
            // The callback may lead to update(), which rebuilds _listed, so neither the loop nor
            // row may be used after it.
            return;
        }
    }
}
