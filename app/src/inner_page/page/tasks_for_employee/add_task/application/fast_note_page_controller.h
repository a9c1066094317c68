#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/note_model.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

// How the quick note opened: the first two modes create a note, the others would change one
// (no opener uses them yet).
enum class AddNoteSource { fastCreate, create, edit };

namespace AddNoteSources {
// "AddNoteSource.fastCreate" and so on.
QString text(AddNoteSource source);
// Takes the bare name or the full text; fastCreate for anything else.
AddNoteSource fromText(const QString &text);
bool creates(AddNoteSource source);
} // namespace AddNoteSources

// The quick note of a growing area ("/fastNotePage"): a text, optionally a section and up to
// three photos. Saving hands the note to the journal's notes in memory; nothing is sent.
class FastNotePageController : public TaskFormController {
    Q_OBJECT
public:
    QProperty<QString> description;
    QProperty<bool> buttonLoader{false};

    AddNoteSource source = AddNoteSource::fastCreate;
    std::optional<NoteModel> note;
    std::optional<QString> taskId;
    GrowingAreaModel growingArea;

    // Creates the note in the creating modes; the editing modes store nothing and stay.
    QCoro::Task<> submit();
    QCoro::Task<> createNote();
    QCoro::Task<> updateNote();
    NoteModel buildNote() const;
    // Leaves without saving.
    void back();

signals:
    // The note was handed over; a route page pops.
    void closeRequested();

protected:
    void onInit() override;
};
