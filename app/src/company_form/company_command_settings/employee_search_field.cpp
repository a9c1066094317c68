/*
 * Draws the rounded search box itself and lets a frameless, transparent line edit inside it take
 * the typing. Typed text goes out through the callback, while text set by the program comes in
 * through setText and is not reported back, so the two directions can't feed each other. The
 * editor's focus decides the border colour.
 */
#include "company_form/company_command_settings/employee_search_field.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icon_view.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "company_form/company_command_settings/staff_icons.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

EmployeeSearchField::EmployeeSearchField(const QString &text, std::function<void(const QString &)> onChanged,
                                         QWidget *parent)
    : QWidget(parent)
    , _editor(new QLineEdit(this))
    , _onChanged(std::move(onChanged))
{
    setFixedHeight(36);
    _editor->setFrame(false);
    _editor->setText(text);
    _editor->setPlaceholderText(translate(QStringLiteral("search_employee")));
    _editor->setFont(KitText::style(KitColors::black, 14, 400).font());
    _editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    _editor->installEventFilter(this);
    // textEdited is sent for the user's edits but not for setText, so a text coming from the
    // program never returns as a typed one.
    connect(_editor, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (_onChanged)
            _onChanged(typed);
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(_editor, 1);
    row->addWidget(new KitIconView(KitIcon{StaffIcons::search, KitColors::secondaryText}, 14, this), 0, Qt::AlignVCenter);
}

void EmployeeSearchField::setText(const QString &text)
{
    // Setting even an equal text would move the cursor to the end and clear the selection and undo
    // history, so an echo of the typing is ignored.
    if (_editor->text() != text)
        _editor->setText(text);
}

void EmployeeSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_editor->hasFocus() ? KitColors::black : KitColors::border, 1));
    painter.setBrush(KitColors::white);
    // The half-pixel inset puts the one-pixel border fully inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

bool EmployeeSearchField::eventFilter(QObject *watched, QEvent *event)
{
    // The focus belongs to the editor, but this widget paints the border, so it has to repaint
    // here. The event itself is passed on.
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}
