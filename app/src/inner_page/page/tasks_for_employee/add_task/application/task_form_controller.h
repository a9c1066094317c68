#pragma once

#include "common/models/section_model.h"
#include "common/models/task_model.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QProperty>

#include <optional>

// The task editor and the quick note.
Q_DECLARE_LOGGING_CATEGORY(lcTaskEditor)

// What the task editor and the quick note have in common: a section chosen from a list, and
// up to three photos picked from the host. The section field, its chooser and the photo row
// work on this, whichever form shows them.
class TaskFormController : public Controller {
    Q_OBJECT
public:
    static constexpr int maxPhotos = TaskFormRules::maxPhotos;

    QProperty<QList<SectionModel>> sections;
    QProperty<std::optional<SectionModel>> selectedSection;
    QProperty<bool> isSectionPickerOpen{false};
    QProperty<QList<TaskPhoto>> photos;
    // While a pick or an upload runs: the photos not yet on the server are veiled.
    QProperty<bool> isPhotosUploading{false};

    // The chooser's choice; it closes the chooser.
    virtual void updateSelectedSection(const SectionModel &section);
    // Appends in order while fewer than three photos are held; the rest is dropped.
    void addPhotos(const QList<TaskPhoto> &picked);
    // Does nothing for an index outside the list.
    void removePhoto(int index);
    bool isPhotoUploading(int index) const;
    // Asks the host for the free slots' pictures (one when two are taken), each made to fit
    // the upload limit. Taps while a pick runs are ignored; a failed pick adds nothing.
    QCoro::Task<> pickPhotos();

protected:
    using Controller::Controller;

private:
    bool _picking = false;
};
