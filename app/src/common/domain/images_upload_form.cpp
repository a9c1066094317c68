/*
 * Builds the multipart form for replacing images and cleans up temporary copies after the upload.
 */
#include "common/domain/images_upload_form.h"

#include "platform/http/form_data.h"

#include <QFile>

FormData ImagesUploadForm::build(const QStringList &keptUrls, const QList<UniversalFile> &newFiles)
{
    FormData form;
    for (const QString &url : keptUrls)
        form.addField(QStringLiteral("image_urls"), url);
    for (const UniversalFile &file : newFiles)
        form.addFile(QStringLiteral("new_images"), file.path(), file.name());
    return form;
}

void ImagesUploadForm::removeTemporaryCopies(const QList<UniversalFile> &files)
{
    for (const UniversalFile &file : files) {
        // The result of the removal is ignored, so a file that cannot be deleted does not stop the
        // rest.
        if (file.isTemporaryCopy())
            QFile::remove(file.path());
    }
}
