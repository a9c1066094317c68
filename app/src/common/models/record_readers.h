#pragma once

#include "common/models/daytime_interval.h"
#include "common/models/section_model.h"
#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"

#include <QJsonObject>

class JsonTapeObject;

// The records that come many to a reply (the sections and what they carry), each read by one
// reader from either form of object: Qt's (what their fromJson takes) or a JsonTape's, read
// straight from the reply's bytes (json_fields.h). Both forms go through the same field rules,
// so they accept and refuse the same objects.
namespace RecordReaders {

SectionModel section(const QJsonObject &json);
SectionModel section(const JsonTapeObject &json);
SectionSectorModel sector(const QJsonObject &json);
SectionSectorModel sector(const JsonTapeObject &json);
// The variety in the form a section carries it (VarietyModel::fromJsonSecondForm).
VarietyModel sectionVariety(const QJsonObject &json);
VarietyModel sectionVariety(const JsonTapeObject &json);
SimpleStage simpleStage(const QJsonObject &json);
SimpleStage simpleStage(const JsonTapeObject &json);
StageInterval stageInterval(const QJsonObject &json);
StageInterval stageInterval(const JsonTapeObject &json);
StageTransition stageTransition(const QJsonObject &json);
StageTransition stageTransition(const JsonTapeObject &json);
TechmapSimple simpleTechmap(const QJsonObject &json);
TechmapSimple simpleTechmap(const JsonTapeObject &json);
DaytimeInterval daytimeInterval(const QJsonObject &json);
DaytimeInterval daytimeInterval(const JsonTapeObject &json);

} // namespace RecordReaders
