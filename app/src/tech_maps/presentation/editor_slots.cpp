/*
 * Supplies two views of the editor from replaceable builder functions, with built-in placeholders
 * as a fallback. Both functions look up the shared slots at the moment of the call, so a builder
 * has to be set before the view is made; a placeholder already handed out is not replaced later.
 * The widgets made here have no parent, so the caller takes them over.
 */
#include "tech_maps/presentation/editor_slots.h"

#include "common/styles/text_style_selector.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QLabel>
#include <QVBoxLayout>

TechmapEditorSlots &TechmapEditorSlots::installed()
{
    // Created on the first call and shared by every caller afterwards, so a builder set through
    // this reference is seen by both functions below.
    static TechmapEditorSlots installedSlots;
    return installedSlots;
}

QWidget *makeRecipeCard(ChooseStepController &controller, const StageModel &stage)
{
    if (const auto &build = TechmapEditorSlots::installed().recipeCard)
        return build(controller, stage);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("recipeCardPlaceholder"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(8);
    column->addWidget(TechmapViewKit::label(stage.name, TextStyleSelector::selectTechmapStepPageCardHeaderStyle(), true));
    const QString count = QString::number(stage.solutions.size());
    column->addWidget(TechmapViewKit::label(translate(QStringLiteral("recipes")) + QStringLiteral(": ") + count, TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true));
    return card;
}

QWidget *makeDayNightBody(ChooseStepController &controller)
{
    // The builder may answer null, in which case control falls through to the placeholder and the
    // caller still gets a widget.
    if (const auto &build = TechmapEditorSlots::installed().dayNightBody) {
        if (QWidget *built = build(controller))
            return built;
    }
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dayNightPlaceholder"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 48);
    column->setSpacing(0);
    column->addWidget(TechmapViewKit::label(translate(QStringLiteral("Setting up day and night_header")), TechmapViewKit::textStyle(Qt::black, 20, 400), true));
    TechmapViewKit::gap(column, 8);
    column->addWidget(TechmapViewKit::label(translate(QStringLiteral("Setting up day and night_header_description_2")), TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true));
    return body;
}
