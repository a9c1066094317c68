/*
 * Runs the quick note form. onInit fills it from the navigator's arguments, submit chooses the
 * path by source, and createNote builds a note from the fields and hands it to the registered
 * journal controller before back closes the form. The modes travel as text, converted in both
 * directions through one table.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/fast_note_page_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"

#include <QVariantMap>

namespace AddNoteSources {

namespace {
struct SourceName {
    AddNoteSource source;
    const char *name;
};
constexpr SourceName sourceNames[] = {
    {AddNoteSource::fastCreate, "fastCreate"},
    {AddNoteSource::create, "create"},
    {AddNoteSource::edit, "edit"},
};
const QString prefix = QStringLiteral("AddNoteSource.");
} // namespace

QString text(AddNoteSource source)
{
    for (const SourceName &entry : sourceNames) {
        if (entry.source == source)
            return prefix + QLatin1String(entry.name);
    }
    return prefix + QStringLiteral("fastCreate");
}

AddNoteSource fromText(const QString &text)
{
    // "AddNoteSource.edit" is cut to "edit", while a bare "edit" passes unchanged, so both find
    // the same row.
    const QString name = text.startsWith(prefix) ? text.mid(prefix.size()) : text;
    for (const SourceName &entry : sourceNames) {
        if (name == QLatin1String(entry.name))
            return entry.source;
    }
    return AddNoteSource::fastCreate;
}

bool creates(AddNoteSource source)
{
    return source == AddNoteSource::fastCreate || source == AddNoteSource::create;
}

} // namespace AddNoteSources

namespace {

// The computer's own clock, read as a wall-clock value (the note is the grower's, not the
// growing area's).
DateTime localNow()
{
    // With the computer at UTC+3, 12:00 UTC is stored as 15:00.
    const QDateTime now = Clock::instance().now().toLocalTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return DateTime::wallClock(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                               time.msec());
}

} // namespace

void FastNotePageController::onInit()
{
    // Without a navigator the map is empty and the lookups below find nothing: source becomes
    // fastCreate, and the other fields keep their defaults.
    const QVariantMap arguments = Navigator::instance() ? Navigator::instance()->arguments() : QVariantMap();
    source = AddNoteSources::fromText(arguments.value(QStringLiteral("source")).toString());
    const QVariant givenNote = arguments.value(QStringLiteral("note"));
    // The type has to match exactly. Otherwise value() could yield a default note, and the form
    // would take it for a given one.
    if (givenNote.metaType() == QMetaType::fromType<NoteModel>())
        note = givenNote.value<NoteModel>();
    const QVariant givenTask = arguments.value(QStringLiteral("taskId"));
    // A missing or null id leaves taskId unset rather than holding an empty text.
    if (givenTask.isValid() && !givenTask.isNull())
        taskId = givenTask.toString();
    const QVariant area = arguments.value(QStringLiteral("growingArea"));
    if (area.metaType() == QMetaType::fromType<GrowingAreaModel>())
        growingArea = area.value<GrowingAreaModel>();
    // The opener's own list: the picker follows it while the note is open (the inner page may
    // load its sections again meanwhile).
    const QVariant given = arguments.value(QStringLiteral("sections"));
    if (given.metaType() == QMetaType::fromType<TaskPageArguments::LiveSections>()) {
        const auto live = given.value<TaskPageArguments::LiveSections>();
        // The binding keeps its own copy of live, since the arguments map ends with this method.
        sections.setBinding([live] { return live.value(); });
    } else if (given.metaType() == QMetaType::fromType<QList<SectionModel>>()) {
        // A plain list is taken once and does not follow later changes of the opener's.
        sections = given.value<QList<SectionModel>>();
    }
    if (note) {
        description = note->description;
        photos = note->photos;
    }
}

// Builds a new note from the fields as they stand, stamped with the time of the call. The section
// id is set only when a section is chosen.
NoteModel FastNotePageController::buildNote() const
{
    NoteModel built;
    built.description = description.value();
    if (selectedSection.value())
        built.sectionId = selectedSection.value()->id;
    built.authorId = JournalHooks::currentUserId();
    built.photos = photos.value();
    built.taskId = taskId;
    built.updatedAt = localNow();
    return built;
}

QCoro::Task<> FastNotePageController::submit()
{
    if (AddNoteSources::creates(source))
        co_await createNote();
    else
        co_await updateNote();
}

QCoro::Task<> FastNotePageController::createNote()
{
    // The loader also serves as the lock: a second call while a note is being created returns here
    // and adds no duplicate.
    if (buttonLoader.value())
        co_return;
    buttonLoader = true;
    const NoteModel built = buildNote();
    JournalPageController *journal = JournalPageController::registeredOrNull();
    // A journal can still be registered when it is already closed, so both cases count as having
    // none.
    if (!journal || journal->isClosed()) {
        // Nowhere to keep the note: the form stays as typed rather than losing it silently.
        buttonLoader = false;
        showAnimatedContainer(false);
        co_return;
    }
    journal->addNote(built);
    buttonLoader = false;
    back();
}

QCoro::Task<> FastNotePageController::updateNote()
{
    buttonLoader = true;
    (void)buildNote();
    buttonLoader = false;
    co_return;
}

void FastNotePageController::back()
{
    // The signal lets whoever shows the form close it. The route is popped only while this page is
    // still the current one, so a page already closed by the signal does not take the one beneath
    // with it.
    emit closeRequested();
    Navigator *navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() == RouteName::fastNotePage)
        navigator->back();
}
