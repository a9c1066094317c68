#include "tech_maps/presentation/techmap_view_kit.h"

#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_text.h"
#include "platform/state/effect.h"
#include "tech_maps/application/choose_step_controller.h"
#include "common/widgets/text/styled_label.h"

#include <QBoxLayout>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QSizePolicy>
#include <QLayoutItem>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {

// A label that remembers what it measured. Nested box layouts ask a label for its height at
// the same few widths many times in one layout pass, and its size hints again after every
// move to another parent (which tells it its font changed even when it did not); each answer
// lays the whole text out again. The answers hold as long as the text, the font and the
// spacing around the text stay as they were measured.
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
        return _heights.remember(width, StyledLabel::heightForWidth(width));
    }

private:

    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        bool wordWrap = false;
        QSizePolicy policy;
        bool operator==(const Key &) const = default;
    };

    void forgetIfChanged() const
    {
        Key now{text(), font(), contentsMargins(), margin(), indent(), wordWrap(), sizePolicy()};
        if (now == _key)
            return;
        _key = std::move(now);
        _heights.clear();
        _hint = QSize();
    }

    void measureHints() const
    {
        forgetIfChanged();
        if (_hint.isValid())
            return;
        _minimum = StyledLabel::minimumSizeHint();
        _hint = StyledLabel::sizeHint();
    }

    mutable Key _key;
    mutable TechmapViewKit::HeightsByWidth<4> _heights;
    mutable QSize _hint;
    mutable QSize _minimum;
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

QString addIcon()
{
    return QStringLiteral(":/assets/icons/plus-lg.svg");
}

QString deleteIcon()
{
    return QStringLiteral(":/assets/images/main_menu/delete_icon.svg");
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
