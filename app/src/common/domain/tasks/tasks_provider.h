#pragma once

#include "common/data/backend_provider.h"
#include "common/models/universal_file.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Tasks on the farm service. Only the photo upload and the deadline move repeat a request
// (after transport failures); every other operation turns its failures into replies.
// The task creation and update report a failed response with its real status, its body
// and the transport failure's text, so their failure messages can show them.
class TasksProvider : public BackendProvider {
public:
    explicit TasksProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> getTasks(QString growingAreaId, std::optional<QString> assigneeId,
                                        std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> createTask(QJsonObject body) const;
    QCoro::Task<ProviderReply> updateTask(QString id, QJsonObject body,
                                          std::optional<CancelToken> cancelToken = {}) const;
    // The form is built anew for every attempt, so each one reads the files again.
    QCoro::Task<ProviderReply> updateTaskImages(QString id, QStringList keptUrls, QList<UniversalFile> newFiles,
                                                std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> deleteTask(QString id, std::optional<CancelToken> cancelToken = {}) const;

    // A deadline is named by its text exactly as the task's schedule holds it.
    QCoro::Task<ProviderReply> closeTask(QString taskId, QString deadline,
                                         std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> openTask(QString taskId, QString deadline,
                                        std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> rescheduleTaskDeadline(QJsonObject body, QString deadline, QString taskId) const;
    QCoro::Task<ProviderReply> generateTasks(QString growingAreaId) const;
};
