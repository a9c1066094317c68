#pragma once

#include <QLoggingCategory>

// Developer-log categories of the people, notification and SCADA resources.
Q_DECLARE_LOGGING_CATEGORY(lcControlUnitLocal) // the control unit's own interface
Q_DECLARE_LOGGING_CATEGORY(lcScada)            // control units, zones, sensors, measurements, forecast
Q_DECLARE_LOGGING_CATEGORY(lcAuth)             // sign-in, registration, codes, questionnaire
Q_DECLARE_LOGGING_CATEGORY(lcMe)               // the signed-in user
Q_DECLARE_LOGGING_CATEGORY(lcCompanies)        // companies, staff, invitations, look-ups
Q_DECLARE_LOGGING_CATEGORY(lcNotifications)    // the notification feed
