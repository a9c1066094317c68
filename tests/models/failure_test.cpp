/*
 * Pins the wording and identity of the domain failure classes: the message each carries, the
 * class-prefixed name its kind prints, and how a failure is read back out of a Result. A failure
 * is built from a kind and an optional text, and the two are independent of each other. The texts
 * are compared literally, so changing one in a domain header means changing it here.
 */
#include "models_test.h"

#include "common/data/result.h"
#include "common/domain/growing_areas/growing_area_failure.h"
#include "common/domain/registry/registry_failure.h"
#include "common/domain/sections/section_failure.h"
#include "common/domain/solutions/solution_failure.h"
#include "common/domain/stages/stage_failure.h"
#include "common/domain/tasks/task_failure.h"
#include "common/domain/task_templates/task_template_failure.h"
#include "common/domain/techmaps/techmap_failure.h"
#include "common/domain/varieties/variety_failure.h"

#include <QTest>

void ModelsTest::failureKindsAndTexts()
{
    const TaskFailure notFound(TaskFailure::Kind::notFound, TaskFailure::taskNotFound);
    // toString joins the prefixed kind name and the message, so TaskFailure with notFound starts
    // with TaskNotFound.
    QCOMPARE(notFound.toString(), QString("TaskNotFound(message: Задача не найдена)"));
    QVERIFY(notFound.is(TaskFailureKind::notFound));

    // With no text given the message stays empty instead of falling back to a default for the
    // kind.
    const TaskTemplateFailure templateFailure(TaskTemplateFailure::Kind::requestCancelled);
    QVERIFY(templateFailure.message().isEmpty());
    QCOMPARE(templateFailure.kindName(), QString("TaskTemplateRequestCancelled"));
    QVERIFY(SolutionFailure::invalidResponse().message().isEmpty());
    QCOMPARE(SolutionFailure::serverError(SolutionFailure::createFailed).message(), QString("Ошибка при создании раствора"));

    // The kind name does not follow the text: a network error carrying the cancel code is still
    // named as a network error.
    const GrowingAreaFailure network(GrowingAreaFailure::Kind::networkError, GrowingAreaFailure::requestCancelledCode);
    QCOMPARE(network.message(), QString("request_cancelled"));
    QCOMPARE(network.kindName(), QString("GrowingAreaNetworkError"));
    QCOMPARE(StageFailure(StageFailure::Kind::requestCancelled, StageFailure::requestCancelledText).message(),
             QString("RequestCancelled"));
    QCOMPARE(TechmapFailure(TechmapFailure::Kind::requestCancelled, TechmapFailure::requestCancelledText).kindName(),
             QString("TechmapRequestCancelled"));
    QCOMPARE(VarietyFailure(VarietyFailure::Kind::cancelled, VarietyFailure::cancelledText).kindName(),
             QString("VarietyCancelled"));
    QCOMPARE(SectionFailure(SectionFailure::Kind::invalidResponse, SectionFailure::invalidFormat).message(),
             QString("Неверный формат данных"));
    QCOMPARE(RegistryFailure(RegistryFailure::Kind::serverError, RegistryFailure::updateRowFailed).message(),
             QString("Ошибка при обновлении строки"));

    // The failure must keep its kind after being copied into the Result.
    const Result<int, TaskFailure> failed = Failure<TaskFailure>{notFound};
    QVERIFY(failed.failure().is(TaskFailure::Kind::notFound));
}
