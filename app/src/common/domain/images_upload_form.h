#pragma once

#include "common/models/universal_file.h"

#include <QList>
#include <QStringList>

class FormData;

// The multipart form that replaces the images of a task or a task template: one
// "image_urls" text field per address to keep and one "new_images" file part per new
// local file, each in the given order, a file sent under its own name.
class ImagesUploadForm {
public:
    ImagesUploadForm() = delete;

    static FormData build(const QStringList &keptUrls, const QList<UniversalFile> &newFiles);

    // Deletes the recompressed copies among the files: once the server holds the images
    // nothing needs them, and nothing else would remove them. Files the user picked are
    // never touched.
    static void removeTemporaryCopies(const QList<UniversalFile> &files);
};
