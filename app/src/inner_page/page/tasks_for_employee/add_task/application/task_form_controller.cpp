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
    QList<TaskPhoto> list = photos.value();
    for (const TaskPhoto &photo : picked) {
        if (list.size() >= maxPhotos)
            break;
        list.append(photo);
    }
    photos = list;
}

void TaskFormController::removePhoto(int index)
{
    QList<TaskPhoto> list = photos.value();
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    photos = list;
}

bool TaskFormController::isPhotoUploading(int index) const
{
    const QList<TaskPhoto> list = photos.value();
    return isPhotosUploading.value() && index >= 0 && index < list.size() && list.at(index).localFile.has_value();
}

QCoro::Task<> TaskFormController::pickPhotos()
{
    const int taken = int(photos.value().size());
    if (_picking || taken >= maxPhotos)
        co_return;
    const auto alive = aliveGuard();
    _picking = true;
    isPhotosUploading = true;
    const int limit = maxPhotos - taken;
    QList<TaskPhoto> picked;
    try {
        auto picking = TaskFormRules::pickFittedPhotos(limit);
        picked = co_await std::move(picking);
    } catch (const std::exception &error) {
        qCWarning(lcTaskEditor) << "pickPhotos mobile error: " << error.what();
        picked.clear();
    }
    if (!alive())
        co_return;
    addPhotos(picked);
    _picking = false;
    isPhotosUploading = false;
}
