#pragma once

#include <QMap>
#include <QString>

#include <functional>

// Where the shared records take their user-visible texts (titles, unit symbols, role
// names): the app's translation tables, looked up by key in the current locale with
// "@name" placeholders filled. The app installs its lookup once at start; until then a
// key stands for itself, which is also what a key missing from every table shows.
class ModelTexts
{
public:
    using Params = QMap<QString, QString>;
    using Lookup = std::function<QString(const QString &key, const Params &params)>;

    static QString tr(const QString &key, const Params &params = {});
    // Installs the lookup; an empty function restores the key-as-text default.
    static void setLookup(Lookup lookup);
};
