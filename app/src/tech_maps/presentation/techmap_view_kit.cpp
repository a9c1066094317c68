#include "tech_maps/presentation/techmap_view_kit.h"

#include "common/widgets/containers/base_containers.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_bounds.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QSizePolicy>
#include <QLayoutItem>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

// A label that measures its text sparingly. Nested box layouts ask a label for its height at the
// same few widths many times in one layout pass, and its size hints again after every move to
// another parent (which tells it its font changed even when it did not); QLabel lays the whole
// text out anew for each answer, three to five times for the hints alone. This one gives the
// same answers from its text's bounds (laid out once on one line, again only where it wraps),
// and remembers them as long as the text, the font and the spacing around the text stay as
// they were measured.
class MeasuredLabel final : public StyledLabel {
public:
    using StyledLabel::StyledLabel;

    QSize sizeHint() const override
    {
        measureHints();
        return _hint;
    }

    QSize minimumSizeHint() const override
    {
        measureHints();
        return _minimum;
    }

    int heightForWidth(int width) const override
    {
        forgetIfChanged();
        if (const std::optional<int> known = _heights.find(width))
            return *known;
        return _heights.remember(width, bounds() ? sizeForWidth(width).height() : StyledLabel::heightForWidth(width));
    }

private:
    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        bool wordWrap = false;
        Qt::Alignment alignment;
        QSizePolicy policy;
        QSize minimum;
        int maximumWidth = 0;
        bool operator==(const Key &) const = default;
    };

    void forgetIfChanged() const
    {
        Key now{text(),    font(),        contentsMargins(), margin(),      indent(), wordWrap(),
                alignment(), sizePolicy(), minimumSize(),     maximumWidth()};
        if (now == _key)
            return;
        _key = std::move(now);
        _heights.clear();
        _hint = QSize();
        _bounds.reset();
        _boundsChecked = false;
    }

    void measureHints() const
    {
        // As QLabel: the style may still set the font.
        ensurePolished();
        forgetIfChanged();
        if (_hint.isValid())
            return;
        if (!bounds()) {
            _minimum = StyledLabel::minimumSizeHint();
            _hint = StyledLabel::sizeHint();
            return;
        }
        // QLabel's hints: the preferred size, and the widest word by the height of one line.
        _hint = sizeForWidth(-1);
        _minimum = QSize(sizeForWidth(0).width(), qMin(_hint.height(), sizeForWidth(QWIDGETSIZE_MAX).height()));
    }

    int textFlags() const
    {
        // QLabel measures without centring, whose halving would round.
        return int((alignment() | (wordWrap() ? Qt::TextWordWrap : Qt::Alignment())) & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    }

    // The text's bounds, or null where QLabel measures in a way it does not follow: no text (it
    // may not count as a text label), rich or selectable text, a frame or an indent,
    // right-to-left text, line breaks and tabs.
    const TextBounds *bounds() const
    {
        if (!_boundsChecked) {
            _boundsChecked = true;
            const bool plain = !text().isEmpty() && textFormat() == Qt::PlainText
                               && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
                               && frameWidth() == 0 && indent() <= 0 && pixmap().isNull() && !text().isRightToLeft();
            if (plain && TextBounds::serves(text(), textFlags()))
                _bounds.emplace(text(), font());
        }
        return _bounds ? &*_bounds : nullptr;
    }

    // QLabel's size for a width (-1: its preferred size, a width found for a pleasant shape).
    QSize sizeForWidth(int width) const
    {
        if (minimumWidth() > 0)
            width = qMax(width, minimumWidth());
        const QMargins contents = contentsMargins();
        const QSize around(contents.left() + contents.right(), contents.top() + contents.bottom());
        const int extra = 2 * margin();
        const QFontMetrics metrics = fontMetrics();
        const int flags = textFlags();
        const bool tryWidth = width < 0 && wordWrap();
        if (tryWidth)
            width = qMin(metrics.averageCharWidth() * 80, maximumWidth());
        else if (width < 0)
            width = 2000;
        width -= extra + around.width();
        QRect box = _bounds->boundingRect(width, 2000, flags);
        if (tryWidth && box.height() < 4 * metrics.lineSpacing() && box.width() > width / 2)
            box = _bounds->boundingRect(width / 2, 2000, flags);
        if (tryWidth && box.height() < 2 * metrics.lineSpacing() && box.width() > width / 4)
            box = _bounds->boundingRect(width / 4, 2000, flags);
        return (QSize(box.width() + extra, box.height() + extra) + around).expandedTo(minimumSize());
    }

    mutable Key _key;
    mutable TechmapViewKit::HeightsByWidth<4> _heights;
    mutable QSize _hint;
    mutable QSize _minimum;
    mutable std::optional<TextBounds> _bounds;
    mutable bool _boundsChecked = false;
};

// A 28 px tile of light accent with a 16 px picture in its middle. Painted: a style sheet on
// every indicator row would cost the first frame of a long map.
class IconTile final : public QWidget {
public:
    IconTile(KitIcon icon, QWidget *parent)
        : QWidget(parent)
        , _icon(std::move(icon))
    {
        setObjectName(QStringLiteral("iconTile"));
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, QColor(0xFFF0EFFFu));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        _icon.paint(painter, QRectF(6, 6, 16, 16));
    }

private:
    KitIcon _icon;
};

} // namespace

namespace TechmapViewKit {

TextStyle textStyle(const QColor &color, double size, int weight, std::optional<double> lineHeight)
{
    return KitText::style(color, size, weight, lineHeight);
}

QLabel *label(const QString &text, const TextStyle &style, bool wrap, QWidget *parent)
{
    auto *shown = new MeasuredLabel(text, style, parent);
    shown->setWordWrap(wrap);
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

void gap(QBoxLayout *layout, int pixels)
{
    layout->addSpacing(pixels);
}

void fillWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QString changeIcon()
{
    return QStringLiteral(":/assets/images/dialog_icons/change.svg");
}

QString limitGroupIcon(TechmapIndicatorGroup group)
{
    switch (group) {
    case TechmapIndicatorGroup::lightHours:
        return QStringLiteral(":/assets/icons/sun.svg");
    case TechmapIndicatorGroup::watering:
        return QStringLiteral(":/assets/icons/droplet.svg");
    case TechmapIndicatorGroup::marks:
        break;
    }
    return QStringLiteral(":/assets/icons/thermometer-half.svg");
}

QString yieldIcon()
{
    return QStringLiteral(":/assets/icons/basket.svg");
}

QWidget *iconTitle(const QString &title, const QString &icon, const QString &unit, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("iconTitle"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconTile(KitIcon{icon, accent}, box), 0, Qt::AlignTop);
    const QString shown = unit.trimmed().isEmpty() ? title : title + QStringLiteral(" (") + unit.trimmed() + u')';
    row->addWidget(label(shown, textStyle(Qt::black, 14, 300), true, box), 1);
    return box;
}

QString addIcon()
{
    return QStringLiteral(":/assets/icons/plus-lg.svg");
}

QString deleteIcon()
{
    return QStringLiteral(":/assets/images/main_menu/delete_icon.svg");
}

QWidget *actionButton(const QString &iconPath, const QColor &color, const QString &textKey, bool alert,
                      std::function<void()> onTap, const QString &name, int iconSize)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(KitIcon{iconPath, color}.pixmap(QSize(iconSize, iconSize)));
    row->addWidget(icon);
    row->addWidget(label(translate(textKey), textStyle(color, 14)));
    QWidget *button = alert ? static_cast<QWidget *>(new BaseAlertContainer(content, std::move(onTap)))
                            : static_cast<QWidget *>(new BaseDoneContainer(content, std::move(onTap)));
    button->setObjectName(name);
    return button;
}

std::unique_ptr<Effect> watchEditorLists(QObject *view, const ChooseStepController &controller, DeferredRebuild &rebuild)
{
    QPointer<const ChooseStepController> owner(&controller);
    auto firstRun = std::make_shared<bool>(true);
    return std::make_unique<Effect>(view, [owner, &rebuild, firstRun] {
        if (!owner)
            return;
        (void)owner->techmap.value();
        (void)owner->section.value();
        (void)owner->tasksByStage.value();
        if (!*firstRun)
            rebuild.schedule();
        *firstRun = false;
    });
}

} // namespace TechmapViewKit
