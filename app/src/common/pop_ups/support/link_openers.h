#pragma once

#include <QCoroTask>
#include <QString>

#include <stdexcept>

// The failure of an opener: "Could not launch " followed by the address.
class LinkLaunchError : public std::runtime_error {
public:
    explicit LinkLaunchError(const QString &link);
};

// Opens an address that passed the link policy: asks the launcher whether it can open it,
// then opens it. Refused, unopenable or failed addresses raise LinkLaunchError.
class LinkOpener {
public:
    LinkOpener() = delete;
    static void open(const QString &link);
    // Opens without raising (a messenger card: failures are not reported).
    static bool tryOpen(const QString &link);
};

// An employee's messenger link.
class OpenContactLink {
public:
    OpenContactLink() = delete;
    static QCoro::Task<> open(QString link);
};

// The personal-data policy page (a build setting).
class PersonalDataLink {
public:
    PersonalDataLink() = delete;
    static QCoro::Task<> openBrowser();
};

// The shop page of the control unit (a build setting).
class BuyControlUnitLink {
public:
    BuyControlUnitLink() = delete;
    static QCoro::Task<> openBrowser();
};

// The support-chat openers: each shows the messenger chooser with its chat link and the
// support bot; they complete once the chooser shows.
class WhatsAppLink {
public:
    WhatsAppLink() = delete;
    static QCoro::Task<> openWhatsAppHelp();
    static QCoro::Task<> openWhatsApp();
    static QCoro::Task<> openWhatsAppCodeHelping();
    static QCoro::Task<> openWhatsAppHolder();
    // The support bot address (a build setting).
    static QString supportBotLink();

private:
    static void _showMessengerDialog(const QString &chatLink);
};
