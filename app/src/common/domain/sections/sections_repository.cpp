/*
 * Turns section replies into records or a SectionFailure. Each method awaits one provider call and
 * passes the reply to resultOf together with its mapping, which holds the accepted statuses and
 * the failure for each other outcome. Update and creation also log the redacted request and reply
 * bodies. The mappings are const and shared, so no call changes what another sees.
 */
#include "common/domain/sections/sections_repository.h"

#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/reply_mapping.h"
#include "common/domain/reply_readers.h"

namespace {

// Fixes the kind and varies the message; cancellation, too, is built with it and so shares the
// kind of real server errors.
SectionFailure sectionsServerError(QStringView message)
{
    return SectionFailure(SectionFailureKind::serverError, message);
}

// Copied into the three mappings whose replies are read into a record; deletion reads none and
// leaves it out.
const SectionFailure sectionsInvalidFormat(SectionFailureKind::invalidResponse, SectionFailure::invalidFormat);

// The repository side of each operation, as data.
struct SectionsMappings {
    // The cancelled mark has its own failure, so that a cancelled update is not reported as a
    // failed one.
    ReplyMapping<SectionFailure> updateSection{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = sectionsServerError(SectionFailure::cancelled),
        .successStatuses = {200},
        .invalidResponse = sectionsInvalidFormat,
        .otherwise = sectionsServerError(SectionFailure::updateFailed),
    };
    // Accepts 200 as well as 201, unlike update (200 only) and creation (201 only).
    ReplyMapping<SectionFailure> copyTechmapFromSection{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = sectionsServerError(SectionFailure::cancelled),
        .successStatuses = {200, 201},
        .invalidResponse = sectionsInvalidFormat,
        .otherwise = sectionsServerError(SectionFailure::copyTechmapFailed),
    };
    ReplyMapping<SectionFailure> createSection{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = sectionsServerError(SectionFailure::cancelled),
        .successStatuses = {201},
        .invalidResponse = sectionsInvalidFormat,
        .otherwise = sectionsServerError(u"Ошибка при создании секции"),
    };
    // Only 204 is accepted, so a deletion answered with 200 is a failure. There is no cancel test,
    // as deleteSection takes no token, and no result is required because a 204 has no body.
    ReplyMapping<SectionFailure> deleteSection{
        .successStatuses = {204},
        .resultRequired = false,
        .otherwise = sectionsServerError(u"Ошибка при удалении секции"),
    };
};

const SectionsMappings &sectionsMappings()
{
    // Built on the first use and never changed afterwards.
    static const SectionsMappings table;
    return table;
}

// Writes the value exactly as given, so callers must pass bodies through LogRedactor first.
void sectionsLogLine(const QString &text, const QString &value)
{
    qCDebug(lcSections).noquote() << text + value;
}

// Given to resultOf as the reader for both update and creation, so the two read a section in the
// same way.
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
    // Kept in a local because it is needed twice: for the request and for the log line after the
    // reply.
    const QJsonObject body = model.toJson();
    auto pending = _provider.updateSection(id, body, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // Logged only after the reply has arrived, while createSection logs its request body before
    // sending.
    sectionsLogLine(u"updateSection123 create model.toJson() "_qs, LogRedactor::body(body));
    // A cancelled reply is left out of the log. Otherwise a missing result is logged as JSON null,
    // since value_or avoids reading an empty optional.
    if (!reply.cancelled)
        sectionsLogLine(u"updateSection123 create model.fromJson() "_qs, LogRedactor::body(reply.result.value_or(QJsonValue())));
    co_return resultOf<SectionModel>(reply, sectionsMappings().updateSection, readSection);
}

auto SectionsRepository::copyTechmapFromSection(QString id, std::optional<CancelToken> cancelToken) const
    -> Outcome<SectionTechmapCopyResult>
{
    auto pending = _provider.copyTechmapFromSection(id, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // The reply describes the copy and not the section, so it has its own reader in place of
    // readSection.
    co_return resultOf<SectionTechmapCopyResult>(reply, sectionsMappings().copyTechmapFromSection, [](const QJsonValue &body) {
        return SectionTechmapCopyResult::fromJson(ReplyReaders::objectOf(body));
    });
}

auto SectionsRepository::createSection(CreateSectionModel model) const -> Outcome<SectionModel>
{
    const QJsonObject body = model.toJson();
    sectionsLogLine(u"section create model.toJson() "_qs, LogRedactor::body(body));
    auto pending = _provider.createSection(body);
    const ProviderReply reply = co_await std::move(pending);
    if (!reply.cancelled)
        sectionsLogLine(u"section create data "_qs, LogRedactor::body(reply.result.value_or(QJsonValue())));
    // The status and the cancelled mark are judged here, after logging, so refused replies are
    // logged too.
    co_return resultOf<SectionModel>(reply, sectionsMappings().createSection, readSection);
}

auto SectionsRepository::deleteSection(QString id) const -> Outcome<void>
{
    auto pending = _provider.deleteSection(id);
    const ProviderReply reply = co_await std::move(pending);
    // No reader is passed: success carries no value, and the mapping decides by the status.
    co_return resultOf(reply, sectionsMappings().deleteSection);
}
