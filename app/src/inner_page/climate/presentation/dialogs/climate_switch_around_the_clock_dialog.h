#pragma once

#include <QCoroTask>

#include <functional>

// Asks before a zone's air circulation goes around the clock (its time slots go). Completes
// when the dialog has closed and, after a confirmation, when `onConfirm` has completed.
QCoro::Task<> showClimateSwitchAroundTheClockDialog(std::function<QCoro::Task<>()> onConfirm);
