/*
 * Turns climate values into text and back, and builds the small controls that show them. In the
 * number field a user's edit is formatted, clamped and then announced by edited(), while a value
 * from the model enters through showModelText(), which either refills the input or holds the value
 * until the focus leaves. The text of the last refill is what tells typing from an untouched
 * value. The two free functions at the end return widgets without a parent, so the caller must
 * place them in one.
 */
#include "inner_page/climate/presentation/widgets/climate_controls.h"

#include "common/models/indicator.h"
#include "common/models/json_read.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

const QColor climateErrorRed(0xFFFF5A5Au);
const QColor climateWarningFill(0xFFFAF0DFu);

} // namespace

// --- ClimateFormat ---

namespace ClimateFormat {

QString fieldValue(std::optional<double> value)
{
    if (!value)
        return {};
    // The bound keeps the cast to qint64 in range: 22.0 gives "22", while infinity, which equals
    // its own trunc, falls through to the line below.
    if (std::trunc(*value) == *value && std::abs(*value) < 1e15)
        return QString::number(qint64(*value));
    // Fixed notation keeps an exponent out of the input; 22.5 stays "22.5" with no padding zeros.
    return QString::number(*value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> parseField(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return JsonRead::parseDecimalWithComma(trimmed);
}

QString target(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("-");
    // Wholeness is tested before rounding, so 22.0 gives "22" but 21.96 gives "22.0".
    if (std::trunc(*value) == *value && std::abs(*value) < 1e15)
        return QString::number(qint64(*value));
    return QString::number(*value, 'f', 1);
}

QString indicatorTitle(AutomationZoneIndicatorType type)
{
    if (type == AutomationZoneIndicatorType::co2Concentration)
        return QStringLiteral("CO₂");
    return IndicatorExtension::title(AutomationZoneIndicatorTypeX::indicator(type));
}

QString unit(AutomationZoneIndicatorType type)
{
    // An empty result makes ClimateNumberField leave out its unit label.
    return IndicatorExtension::symbol(AutomationZoneIndicatorTypeX::indicator(type)).trimmed();
}

double maxTargetValue(AutomationZoneIndicatorType type)
{
    // A type other than CO₂ gets 100. The indicator card passes this on as the field's clamp.
    return type == AutomationZoneIndicatorType::co2Concentration ? 100000 : 100;
}

} // namespace ClimateFormat

// --- ClimateHintButton ---

ClimateHintButton::ClimateHintButton(std::function<void()> onTap, QWidget *parent, int size)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void ClimateHintButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitIcon{QStringLiteral(":/assets/icons/info-circle.svg"), KitColors::secondaryText}.paint(painter, QRectF(rect()));
}

void ClimateHintButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt delivers the release to the widget that was pressed even if the pointer has moved off it,
    // so the position test lets the user cancel a tap by dragging away.
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

// --- ClimateNumberField ---

ClimateNumberField::ClimateNumberField(const QString &unit, std::optional<double> maxValue, int width, QWidget *parent)
    : QWidget(parent)
    , _editor(new QLineEdit(this))
    , _maxValue(maxValue)
{
    setFixedHeight(34);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    styleFieldEditor(_editor, fieldTextStyle());
    applyKeyboardType(_editor, KeyboardType::numberWithDecimal);
    row->addWidget(_editor, 1);
    if (!unit.isEmpty()) {
        auto *unitLabel = new StyledLabel(unit, fieldTextStyle(), this);
        row->addWidget(unitLabel);
    }
    // The width covers the whole box: of 100 px, 24 go to the side margins and the rest is shared
    // by the input, the gap and the unit.
    setFixedWidth(width);
    // The focus sits on the inner editor and not on this widget, so its focus events have to be
    // watched from here.
    _editor->installEventFilter(this);
    const QList<std::shared_ptr<const TextInputFormatter>> formatters{std::make_shared<CommaTextInputFormatter>(),
                                                                      std::make_shared<DecimalTextInputFormatter>()};
    connectFieldEditor(_editor, nullptr, formatters, [this](const QString &text) {
        // With a maximum of 100, typing 1, 15, 150 shows 1, 15, 100. Empty or unparsable text is
        // left alone, and edited() follows the clamp, so a listener reading text() gets the
        // corrected value.
        if (_maxValue && !text.isEmpty()) {
            const std::optional<double> value = ClimateFormat::parseField(text);
            if (value && *value > *_maxValue) {
                _editor->setText(ClimateFormat::fieldValue(_maxValue));
                _editor->setCursorPosition(int(_editor->text().size()));
            }
        }
        emit edited();
    });
    // Qt can emit editingFinished on Return as well as on focus loss, so a listener must cope with
    // submitted() arriving without a new edit.
    connect(_editor, &QLineEdit::editingFinished, this, &ClimateNumberField::submitted);
}

QString ClimateNumberField::text() const
{
    return _editor->text();
}

void ClimateNumberField::setText(const QString &text)
{
    // Remembered so that showModelText() can tell a focused but unedited field, which may be
    // refilled, from one that holds typing.
    _refilledText = text;
    _editor->setText(text);
    _editor->setCursorPosition(int(text.size()));
}

bool ClimateNumberField::isTypedIn() const
{
    return isBeingTypedIn(_editor);
}

void ClimateNumberField::showModelText(const QString &text)
{
    // The model has caught up with the input. An older held value is dropped, and the caret stays
    // where it is because nothing is refilled.
    if (_editor->text() == text) {
        _heldModelText.reset();
        return;
    }
    // Refilled with "22" and then edited to "23", a focused field holds an incoming "22" back; had
    // the text still been "22", an incoming "24" would replace it at once.
    if (isTypedIn() && _editor->text() != _refilledText) {
        _heldModelText = text;
        return;
    }
    // An older held value must go here, or it would overwrite this newer one at the next focus
    // loss.
    _heldModelText.reset();
    setText(text);
}

bool ClimateNumberField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A focus loss that still counts as typing, as when the window becomes inactive, leaves
        // the value held. The exchange empties the hold, so the value is restored once only.
        if (event->type() == QEvent::FocusOut && _heldModelText && !isTypedIn()) {
            setText(*std::exchange(_heldModelText, std::nullopt));
            // Sent ahead of focusChanged() so that a listener can note the restored text as known
            // before its focus handler compares texts; otherwise the restored value would look
            // like an edit.
            emit modelTextShown();
        }
        update();
        emit focusChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void ClimateNumberField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_editor->hasFocus() ? KitColors::black : KitColors::border, 1));
    // The half-pixel inset below centres the 1 px pen on the pixel grid and keeps the border
    // inside the widget.
    painter.setBrush(KitColors::page);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// --- ChangePlanButton ---

ChangePlanButton::ChangePlanButton(std::function<void()> onTap, bool filled, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
    , _filled(filled)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(filled ? QMargins(12, 8, 12, 8) : QMargins(0, 0, 0, 0));
    row->setSpacing(4);
    row->addWidget(new StyledLabel(translate(QStringLiteral("change_plan_button")),
                                   KitText::style(KitColors::purple, 14, 400), this));
    auto *arrow = new QLabel(this);
    arrow->setPixmap(KitIcon{KitIcons::arrowRight, KitColors::purple}.pixmap(QSize(20, 20), devicePixelRatioF()));
    row->addWidget(arrow);
    setCursor(Qt::PointingHandCursor);
    // Maximum stops a wide row or column from stretching the button beyond its content, which
    // would also widen the area that takes taps.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ChangePlanButton::paintEvent(QPaintEvent *)
{
    if (!_filled)
        return;
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::lavender);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void ChangePlanButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

// --- ClimateWarning ---

ClimateWarning::ClimateWarning(const QString &text, bool boxed, QWidget *parent)
    : QWidget(parent)
    , _boxed(boxed)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(boxed ? QMargins(12, 12, 12, 12) : QMargins(0, 0, 0, 0));
    row->setSpacing(8);
    auto *mark = new QLabel(this);
    const int side = boxed ? 24 : 18;
    mark->setPixmap(KitIcon{QStringLiteral(":/assets/icons/info-circle.svg"), KitColors::warningOrange}.pixmap(
        QSize(side, side), devicePixelRatioF()));
    mark->setFixedSize(side, side);
    // Aligned to the top so that the mark stays beside the first line when the text wraps.
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *label = new StyledLabel(text, KitText::style(KitColors::black, 14, 300), this);
    label->setWordWrap(true);
    row->addWidget(label, 1);
}

void ClimateWarning::paintEvent(QPaintEvent *)
{
    if (!_boxed)
        return;
    QPainter painter(this);
    KitPaint::flatFill(painter, climateWarningFill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// --- ClimateTitledField ---

ClimateTitledField::ClimateTitledField(QWidget *titleRow, ClimateNumberField *field, QWidget *parent)
    : QWidget(parent)
    , _field(field)
    , _error(new StyledLabel(QString(), KitText::style(climateErrorRed, 12, 300), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The title row and the field may arrive without a parent; from here on this widget owns and
    // deletes both.
    titleRow->setParent(this);
    column->addWidget(titleRow);
    field->setParent(this);
    column->addWidget(field);
    _error->setWordWrap(true);
    _error->hide();
    column->addWidget(_error);
}

void ClimateTitledField::setErrorText(const QString &text)
{
    _error->setText(text);
    // A hidden label takes no room in the layout, so an empty text also closes the gap under the
    // field.
    _error->setVisible(!text.isEmpty());
}

QString ClimateTitledField::errorText() const
{
    // isVisible() also depends on the ancestors, so the result is empty while the card itself is
    // not on screen, even if an error text is set.
    return _error->isVisible() ? _error->text() : QString();
}

QWidget *climateTitleRow(const QString &text, double size, int weight, std::function<void()> onHint, QWidget *extra)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new StyledLabel(text, KitText::style(KitColors::black, size, weight), row));
    // The extra widget is taken over by the row and stands between the label and the hint button.
    if (extra) {
        extra->setParent(row);
        layout->addWidget(extra);
    }
    // An empty function means no button at all, not one that does nothing.
    if (onHint)
        layout->addWidget(new ClimateHintButton(std::move(onHint), row));
    layout->addStretch(1);
    return row;
}

QWidget *climateAutoFieldMark()
{
    auto *mark = new QLabel;
    mark->setPixmap(KitIcon{KitIcons::generating, KitColors::purple}.pixmap(QSize(16, 16)));
    mark->setFixedSize(16, 16);
    mark->setToolTip(translate(QStringLiteral("auto_field_message")));
    return mark;
}
