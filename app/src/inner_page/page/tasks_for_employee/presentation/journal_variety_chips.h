#pragma once

#include "common/models/section_model.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>

class InnerGrowingAreaPageController;
class JournalPageController;

// The variety chips over the task list and the notes: one chip per section of the inner page,
// black while selected in the journal's filter. With `placeholderWhileLoading` the filters'
// placeholder stands in their place while the journal's tasks load. A filter change over the
// same sections and width marks the chips it has; new sections, another side padding or the
// placeholder make them again.
class JournalVarietyChips : public JournalPart {
    Q_OBJECT
public:
    JournalVarietyChips(JournalPageController &journal, InnerGrowingAreaPageController &inner, bool placeholderWhileLoading,
                        QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<JournalPageController> _journal;
    QPointer<InnerGrowingAreaPageController> _inner;
    bool _placeholderWhileLoading;
    QPointer<QWidget> _chips;
    QList<SectionModel> _chipSections;
    double _chipsPadding = 0;
};
