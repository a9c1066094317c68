/*
 * Holds JSON reply bodies as inline constants, so several test sources can include them and share
 * one definition. Beside ordinary fields they carry numbers given as text, values of the wrong
 * type and list entries that are no objects. Expectations in the tests depend on these oddities,
 * so tidying a body changes what a test proves. The bodies are plain text until a test parses
 * them, and the techmap body has to pass through the function at the end first.
 */
#pragma once

#include <QByteArray>

// Reply bodies in the shapes the backend sends, shared by the record tests and the
// reader fuzz test.

inline const QByteArray growingAreaReply = R"({
    "id": "a1", "length": 12.5, "width": "3", "height": 2.4, "area": "37.5",
    "type": "greenhouse", "subtype": "standard_warmhouse", "tiers_count": 2, "tanks_count": 1,
    "has_co2_generator": true, "name": "North house", "company_id": "c1", "tz_offset": "+03:00",
    "location": {"lat": 55.75, "lon": "37.61"},
    "daytime_interval": {"type": "supplementary_lighting", "raw_start": "sunrise-00:30", "raw_end": "22:00"}
})";

// The second role has text in place of its company. The people tests expect both roles to be read,
// the second without a company.
inline const QByteArray meReply = R"({
    "me": {"id": "u1", "email": "anna@example.org", "name": "Anna", "phone": null, "avatar_url": "/a/u1.png"},
    "roles": [{"type": "owner", "company": {"id": "c1", "name": "Green Acres", "logo_url": null}},
              {"type": "expert", "company": "not a map"}]
})";

// is_private_gardener is absent and has to read as false. Of the three roles, the one whose user
// is a list is kept without a user, and the bare 7 is dropped.
inline const QByteArray companyReply = R"({
    "id": "c1", "name": "Green Acres", "email": "info@example.org", "logo_url": "/l.png",
    "roles": [{"type": "admin", "user": {"id": "u2", "email": "b@example.org"}, "profile": {"phone": "+1", "chat_url": null}},
              {"type": "employee", "user": [1]}, 7]
})";

// The second entry has an id and nothing else, and still counts towards the two users expected.
inline const QByteArray users = R"({"users": [{"id": "u1", "name": "Anna", "avatar_url": null}, {"id": "u2"}]})";

// The transitions are out of time order: st2 is listed first, although st1 ends on 10 April at
// 08:00, the moment st2 starts. The id st2 links the stage, the techmap, the interval and the
// transition, so it has to be changed in all four together.
inline const QByteArray sectionReply = R"({
    "id": "s1", "growing_area_id": "a1", "name": "  ",
    "variety": {"id": "v1", "full_name": "Tomato", "crop_id": "c1"},
    "stage": {"id": "st2", "name": "Bloom", "type": "ordinary"},
    "techmap": {"id": "m1", "name": "Plan", "is_published": false, "original_company_id": "c0",
                "stages": [{"id": "st1", "name": " ", "type": "initial"}, {"id": "st2", "name": "Bloom"},
                           {"id": "st3", "name": "", "type": "yield"}]},
    "yield_date": "2024-08-01T00:00:00Z",
    "stage_intervals": {"st2": {"start": "2024-04-10T00:00:00Z", "end": "2024-05-01T23:00:00Z"}},
    "stage_transitions": [{"id": "st2", "name": "Bloom", "start": "2024-04-10T08:00:00Z", "end": null},
                          {"id": "st1", "name": "", "start": "2024-04-01T08:00:00Z", "end": "2024-04-10T08:00:00Z"}],
    "substrate": "coconut",
    "daytime_interval": {"type": "flexible", "raw_start": "06:00", "raw_end": "sunset"},
    "has_generated_tasks": true,
    "sectors": [{"id": 1, "name": "East"}]
})";

// Amounts come as numbers, as text with a decimal comma such as 210,5, and as words that are no
// number. The second tank has weights but no items.
inline const QByteArray solutionReply = R"({
    "id": "r1", "name": "Tomato bloom", "is_published": true,
    "components": {"no3": 150, "k": "210,5", "ca": "x"},
    "water_analysis": {"ca": 20}, "hco3_total": "61", "ph": "6,2", "ec": "word", "dilution": "1:100",
    "tanks": [
        {"id": "t1", "name": "A", "items": [{"id": "i1", "component_name": "KNO3", "amount_kg": 12.5}],
         "components_weights": {"kno3": 12.5}},
        {"id": "t2", "name": "B", "components_weights": {"MgSO4": 3}}
    ],
    "total_components": {"no3": 150}
})";

// The two deadlines differ in form, one without and one with milliseconds, and the second entry
// has no assignee. The thumbnail address has spaces around it.
inline const QByteArray taskReply = R"({
    "id": "t1", "author_id": "u1", "description": "Tie up the tomatoes", "instruction": "Use soft twine",
    "target": {"section_id": "s1", "growing_area_id": "a1", "stage_id": "st2"},
    "closed_at": null, "priority": "high",
    "schedule": [
        {"deadline": "2024-05-01T20:59:59Z", "assignee_id": "u2", "closed_at": "2024-05-01T12:00:00.000Z"},
        {"deadline": "2024-05-02T20:59:59.000Z"}
    ],
    "images": [{"original_url": "tasks/1.jpg", "thumbnail_url": " htasks/1_small.jpg "}]
})";

// Has a type in capitals, empty text as a lower limit and a string among the recipes. This body is
// also placed into the techmap reply, so an edit here changes that one too.
inline const QByteArray stageReply = R"({
    "id": "st1", "name": "Bloom", "duration_days": 21, "description": "Flowers", "watering_description": "Daily",
    "ppps": "", "type": "ORDINARY",
    "limits": {"air_temperature_day": {"min": "18.5", "max": "26"}, "light_hours": {"min": "", "max": "16"}},
    "solution": {"components": {"no3": "150,5", "k": 200}},
    "solution_recipes": [{"id": "r1", "name": "Mix", "is_published": false}, "not a recipe"],
    "task_templates": [{"id": "tt1", "stage_id": "st1", "description": "Tie plants", "instruction": null,
                        "images": [{"original_url": "/a.jpg", "thumbnail_url": null}]}]
})";

// Not valid JSON as it stands, because the marker sits where a list entry belongs. Parse the
// result of techmapWithStageReply instead.
inline const QByteArray techmapReply = R"({
    "id": "m1", "name": "Tomato plan", "company_id": "c1", "original_company_id": "c0", "is_published": false,
    "technology": "soil", "substrate": null,
    "variety": {"id": "v1", "is_generic": false, "features": ["early", 1]},
    "yield_forecast": {"min": "2.5", "max": 4}, "yield_measure": "kg_m",
    "stages": [%STAGE%]
})";

// The map reply with the stage reply as its one stage.
inline QByteArray techmapWithStageReply()
{
    // QByteArray::replace works in place, so it needs a copy of its own; the shared constant keeps
    // its marker for the next call.
    QByteArray text = techmapReply;
    return text.replace("%STAGE%", stageReply);
}
