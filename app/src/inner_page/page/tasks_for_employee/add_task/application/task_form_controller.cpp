/*
 * Holds the section choice and the photo list that the forms share, and leaves the rules for the
 * list to TaskFormRules. pickPhotos works out the free slots, waits for the pick and appends
 * through addPhotos, with both flags raised for the whole wait.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_controller.h"

#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"

Q_LOGGING_CATEGORY(lcTaskEditor, "zelvane.taskeditor")

void TaskFormController::updateSelectedSection(const SectionModel &section)
{
    isSectionPickerOpen = false;
    selectedSection = section;
}

void TaskFormController::addPhotos(const QList<TaskPhoto> &picked)
{
    photos = TaskFormRules::withPicked(photos.value(), picked);
}

void TaskFormController::removePhoto(int index)
{
    photos = TaskFormRules::withoutPhoto(photos.value(), index);
}

bool TaskFormController::isPhotoUploading(int index) const
{
    return TaskFormRules::isPhotoBeingSent(photos.value(), index, isPhotosUploading.value());
}

QCoro::Task<> TaskFormController::pickPhotos()
{
    const int taken = int(photos.value().size());
    if (_picking || taken >= maxPhotos)
        co_return;
    const auto alive = aliveGuard();
    _picking = true;
    isPhotosUploading = true;
    // With one of three photos held, two more may be picked.
    const int limit = maxPhotos - taken;
    QList<TaskPhoto> picked;
    try {
        auto picking = TaskFormRules::pickFittedPhotos(limit);
        picked = co_await std::move(picking);
    } catch (const std::exception &error) {
        qCWarning(lcTaskEditor) << "pickPhotos mobile error: " << error.what();
        picked.clear();
    }
    // After the wait the controller may be gone, and then not even the flags may be reset.
    if (!alive())
        co_return;
    addPhotos(picked);
    _picking = false;
    isPhotosUploading = false;
}
