#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// The pieces of an invitation: its expiry, the link the invited person opens and the message
// that carries it. Pure functions, so the encoding and the dates can be checked exactly.
namespace InviteLink {

// One key or value of a form-encoded query: letters, digits and "-._~" stay, a space is
// "+", every other character its UTF-8 bytes as "%XX" in upper case.
QString encodeComponent(const QString &text);
// "k=v" pairs joined by "&", in order; a pair with an empty value is its key alone.
QString encodeQuery(const QList<std::pair<QString, QString>> &pairs);
// The base address with its query replaced by code, role and company.
QString build(const QUrl &base, const QString &code, const QString &role, const QString &companyName);
// The build's invitation base, the one the main menu's link reader accepts.
QUrl base();
// The local calendar date 1,209,600 seconds after the given local time ("YYYY-MM-DD").
QString expirationDate(const QDateTime &localNow);
// The translated invitation text with the company and the link filled in.
QString message(const QString &companyName, const QString &link);

} // namespace InviteLink
