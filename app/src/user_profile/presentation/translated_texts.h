#pragma once

#include <QString>

#include <functional>

class OfflineAppBarTitle;
class QObject;
class StyledLabel;

// The profile's pages follow a switch of the interface language in place: only their texts
// change, so nothing typed, picked or shown meanwhile is lost by rebuilding.

// Runs `apply` now and again after every switch of the interface language, for as long as
// `owner` lives. `apply` must only set texts: it runs inside the store's change.
void followLanguage(QObject *owner, std::function<void()> apply);
// `label` shows the text of `key` in the current interface language.
void showTranslated(StyledLabel *label, const QString &key);
// The app bar title of `key`, following the interface language.
OfflineAppBarTitle *translatedAppBarTitle(const QString &key);
