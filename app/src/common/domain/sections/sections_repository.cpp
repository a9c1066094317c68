#include "common/domain/sections/sections_repository.h"

#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/reply_mapping.h"
#include "common/domain/reply_readers.h"

namespace {

using Kind = SectionFailureKind;
using Mapping = ReplyMapping<SectionFailure>;

SectionFailure serverError(QStringView message)
{
    return SectionFailure(Kind::serverError, message);
}

const SectionFailure invalidFormat(Kind::invalidResponse, SectionFailure::invalidFormat);

// The repository side of each operation, as data.
struct Mappings {
    Mapping updateSection{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = serverError(SectionFailure::cancelled),
        .successStatuses = {200},
        .invalidResponse = invalidFormat,
        .otherwise = serverError(SectionFailure::updateFailed),
    };
    Mapping copyTechmapFromSection{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = serverError(SectionFailure::cancelled),
        .successStatuses = {200, 201},
        .invalidResponse = invalidFormat,
        .otherwise = serverError(SectionFailure::copyTechmapFailed),
    };
    Mapping createSection{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = serverError(SectionFailure::cancelled),
        .successStatuses = {201},
        .invalidResponse = invalidFormat,
        .otherwise = serverError(u"Ошибка при создании секции"),
    };
    Mapping deleteSection{
        .successStatuses = {204},
        .resultRequired = false,
        .otherwise = serverError(u"Ошибка при удалении секции"),
    };
};

const Mappings &mappings()
{
    static const Mappings table;
    return table;
}

void logLine(const QString &text, const QString &value)
{
    qCDebug(lcSections).noquote() << text + value;
}

SectionModel readSection(const QJsonValue &body)
{
    return SectionModel::fromJson(ReplyReaders::objectOf(body));
}

} // namespace

SectionsRepository::SectionsRepository(SectionsProvider provider)
    : _provider(std::move(provider))
{
}

auto SectionsRepository::updateSection(QString id, CreateSectionModel model, std::optional<CancelToken> cancelToken) const
    -> Outcome<SectionModel>
{
    const QJsonObject body = model.toJson();
    auto pending = _provider.updateSection(id, body, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"updateSection123 create model.toJson() "_qs, LogRedactor::body(body));
    if (!reply.cancelled)
        logLine(u"updateSection123 create model.fromJson() "_qs, LogRedactor::body(reply.result.value_or(QJsonValue())));
    co_return resultOf<SectionModel>(reply, mappings().updateSection, readSection);
}

auto SectionsRepository::copyTechmapFromSection(QString id, std::optional<CancelToken> cancelToken) const
    -> Outcome<SectionTechmapCopyResult>
{
    auto pending = _provider.copyTechmapFromSection(id, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf<SectionTechmapCopyResult>(reply, mappings().copyTechmapFromSection, [](const QJsonValue &body) {
        return SectionTechmapCopyResult::fromJson(ReplyReaders::objectOf(body));
    });
}

auto SectionsRepository::createSection(CreateSectionModel model) const -> Outcome<SectionModel>
{
    const QJsonObject body = model.toJson();
    logLine(u"section create model.toJson() "_qs, LogRedactor::body(body));
    auto pending = _provider.createSection(body);
    const ProviderReply reply = co_await std::move(pending);
    if (!reply.cancelled)
        logLine(u"section create data "_qs, LogRedactor::body(reply.result.value_or(QJsonValue())));
    co_return resultOf<SectionModel>(reply, mappings().createSection, readSection);
}

auto SectionsRepository::deleteSection(QString id) const -> Outcome<void>
{
    auto pending = _provider.deleteSection(id);
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf(reply, mappings().deleteSection);
}
