/*
 * Builds the rows of the stage choosers, from the maps of sections or from one map's own stages. A
 * section row's label grows in a fixed order: name, current mark, section prefix, and the cut for
 * the wheel last.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/task_stage_rows.h"

#include "platform/translations/translations.h"

namespace TaskStageRows {

QString stageName(const QString &name)
{
    return name.isEmpty() ? translate(QStringLiteral("preparation_for_work_header")) : name;
}

QString shortenForWheel(const QString &label)
{
    if (label.size() <= wheelLabelLimit)
        return label;
    // The ellipsis comes on top of the limit, so a cut label has wheelLabelLimit + 1 characters.
    return label.left(wheelLabelLimit) + QChar(0x2026);
}

QList<SectionStageSelection> forSections(const QList<SectionModel> &sections,
                                         const std::optional<SectionModel> &selectedSection, Chooser chooser)
{
    const QList<SectionModel> considered = selectedSection ? QList<SectionModel>{*selectedSection} : sections;
    // A chosen section needs no prefix. With a single section in the list, the wheel drops it too,
    // while the menu keeps it.
    const bool prefixed = !selectedSection && (chooser == Chooser::menu || sections.size() != 1);
    QList<SectionStageSelection> rows;
    for (const SectionModel &section : considered) {
        for (const SimpleStage &stage : section.techmap.stages) {
            QString label = stageName(stage.name);
            // The wheel adds a mark to the current stage's name; the menu's label replaces the
            // name.
            if (stage.id == section.stage.id)
                label = chooser == Chooser::wheel ? label + wheelCurrentMark : menuCurrentLabel;
            if (prefixed)
                label = section.displayName() + QStringLiteral(": ") + label;
            if (chooser == Chooser::wheel)
                label = shortenForWheel(label);
            rows.append(SectionStageSelection::single(section.id, stage, label));
        }
    }
    return rows;
}

QList<SimpleStage> forMap(const QList<StageModel> &mapStages)
{
    QList<SimpleStage> rows;
    for (const StageModel &stage : mapStages) {
        if (stage.type == StageType::initial)
            continue;
        rows.append(SimpleStage::fromStageModel(stage));
    }
    return rows;
}

} // namespace TaskStageRows
