#include "tech_maps/presentation/techmap_view_kit.h"

#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_text.h"
#include "platform/state/effect.h"
#include "tech_maps/application/choose_step_controller.h"
#include "common/widgets/text/styled_label.h"

#include <QBoxLayout>
#include <QLayoutItem>
#include <QPointer>

namespace TechmapViewKit {

TextStyle textStyle(const QColor &color, double size, int weight, std::optional<double> lineHeight)
{
    return KitText::style(color, size, weight, lineHeight);
}

QLabel *label(const QString &text, const TextStyle &style, bool wrap, QWidget *parent)
{
    auto *shown = new StyledLabel(text, style, parent);
    shown->setWordWrap(wrap);
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

void gap(QBoxLayout *layout, int pixels)
{
    layout->addSpacing(pixels);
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
