/*
 * Turns a fixed table of entries into a column of tappable rows on a white background. The
 * constructor walks the table once, gives each row a handler that hands the entry's action to the
 * caller's callback, and keeps the rows in table order. A row takes its colours and translated
 * texts when it is built and has no setter for them, so showing another selection means building a
 * new sheet.
 */
#include "inner_page/page/inner_page_side_menu_sheet.h"

#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using Action = InnerPageSideMenuAction;

// `relative` has no leading slash: "bottom_navigation/a.svg" becomes
// ":/assets/images/bottom_navigation/a.svg".
QString sheetImage(const char *relative)
{
    return QStringLiteral(":/assets/images/") + QString::fromLatin1(relative);
}

// A small rounded light-grey box around the badge's text.
class SheetBadge : public QLabel {
public:
    SheetBadge(const QString &text, const QColor &colour, QWidget *parent)
        : QLabel(text, parent)
    {
        // The style lends just its font here; the text colour reaches the label through the
        // palette below.
        setFont(KitText::style(colour, 12, 300).font());
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
        // The margins are the box's padding, since the box is painted over the label's whole
        // rectangle.
        setContentsMargins(8, 3, 8, 3);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(box, KitColors::inactive);
        // The painter must be finished before the base class opens its own on the same widget. The
        // box is painted first so that the text lands on top of it.
        painter.end();
        QLabel::paintEvent(event);
    }
};

// One entry: the tinted picture, the title and the badge, on a pale accent when selected.
class SheetRow : public TapArea {
public:
    SheetRow(const InnerPageSideMenuSheet::Entry &entry, bool selected, std::function<void()> onTap, QWidget *parent)
        : TapArea(std::move(onTap), parent)
        , _selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        // Selection outranks the entry's kind: a selected entry is purple even when it is not
        // primary. The badge further down ignores the selection and goes by `isPrimary` alone.
        const QColor colour = selected ? KitColors::purple : (entry.isPrimary ? KitColors::black : KitColors::secondaryText);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto *icon = new QLabel(this);
        icon->setPixmap(KitIcon{entry.iconPath, colour}.pixmap(QSize(22, 22)));
        icon->setFixedSize(22, 22);
        row->addWidget(icon);
        auto *title = new StyledLabel(translate(entry.titleKey), KitText::style(colour, 14, 300), this);
        // With the Ignored policy a long translation cannot widen the row; the stretch of 1 gives
        // the title whatever width the icon and badge leave.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(title, 1);
        if (!entry.badgeKey.isEmpty())
            row->addWidget(new SheetBadge(translate(entry.badgeKey),
                                          entry.isPrimary ? KitColors::purple : KitColors::secondaryText, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // An unselected row paints nothing, so the sheet's white shows behind it.
        if (!_selected)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, KitColors::lavender);
    }

private:
    bool _selected;
};

} // namespace

const QList<InnerPageSideMenuSheet::Entry> &InnerPageSideMenuSheet::entries()
{
    static const QString webOnly = QStringLiteral("available_in_web_version");
    static const QString inWork = QStringLiteral("in_work");
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order on screen and is independent of the enum:
    // `objectRegistry` has value 5 but is row 0. Match entries by action, not by position.
    static const QList<Entry> list{
        {Action::objectRegistry, sheetImage("inner_warmhouse_page/object_registry_icon.svg"),
         QStringLiteral("object_registry_header"), true, webOnly},
        {Action::equipment, sheetImage("bottom_navigation/automatization_icon.svg"), QStringLiteral("equipment_header"), true, {}},
        {Action::analytics, sheetImage("inner_warmhouse_page/analytics_icon.svg"), QStringLiteral("analytics_header"), true, webOnly},
        {Action::monitoringTable, sheetImage("inner_warmhouse_page/monitoring_table_icon.svg"),
         QStringLiteral("monitoring_table_header"), true, webOnly},
        {Action::lighting, sheetImage("inner_warmhouse_page/lighting_icon.svg"), QStringLiteral("lighting_header"), false, inWork},
        {Action::irrigation, sheetImage("inner_warmhouse_page/irrigation_icon.svg"), QStringLiteral("irrigation_header"), false,
         inWork},
        {Action::pppJournal, sheetImage("inner_warmhouse_page/ppp_journal_icon.svg"), QStringLiteral("ppp_journal_header"), false,
         inWork},
    };
    return list;
}

InnerPageSideMenuSheet::InnerPageSideMenuSheet(std::function<void(InnerPageSideMenuAction)> onAction,
                                               std::optional<InnerPageSideMenuAction> selected, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 42, 20, 20);
    column->setSpacing(4);
    for (const Entry &entry : entries()) {
        // Comparing with an empty optional is false, so no selection leaves every row plain. The
        // handler holds its own copies of the callback and the action, and an empty callback makes
        // the tap do nothing.
        auto *row = new SheetRow(entry, selected == entry.action, [onAction, action = entry.action] {
            if (onAction)
                onAction(action);
        }, this);
        // These pointers do not own the rows; the sheet does, as their Qt parent.
        _rows.append(row);
        column->addWidget(row);
    }
    // Takes the spare height, which keeps the rows together at the top.
    column->addStretch(1);
}

void InnerPageSideMenuSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::white);
}
