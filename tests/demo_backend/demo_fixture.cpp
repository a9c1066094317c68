/*
 * Runs a DemoBackend inside the test process and reaches it over real HTTPS. start() builds the
 * backend and connects its signals to the fixture's stores of codes and log lines. call() reads
 * the certificate path and base URL from the running backend, so it needs start() first, and
 * signIn() joins two calls with the code stored in between.
 */
#include "demo_fixture.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>

DemoFixture::DemoFixture()
    : _now(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC))
{
}

DemoFixture::~DemoFixture() = default;

void DemoFixture::start(bool startAfresh, quint32 seed, std::chrono::seconds accessLifetime)
{
    // Destroys the old backend before the new one is built; the assignment below alone would have
    // both alive on one data directory.
    _backend.reset();
    DemoBackendOptions options;
    options.dataDirectory = dataDirectory();
    options.startAfresh = startAfresh;
    options.seed = seed;
    options.auth.accessTokenLifetime = accessLifetime;
    // Reads _now at each call, so setNow() and advance() reach a running backend without a
    // restart.
    options.clock = [this] { return _now; };
    options.faultControl = faultControl;
    options.areaOffsetSeconds = areaOffsetSeconds;
    _backend = std::make_unique<DemoBackend>(options);
    // A newer code replaces the older one for the same address. codeFor() looks up in lower case,
    // so the signal must carry it that way.
    QObject::connect(_backend.get(), &DemoBackend::codeIssued,
                     [this](const QString &email, const QString &, const QString &code) { _codes.insert(email, code); });
    QObject::connect(_backend.get(), &DemoBackend::requestLogged, [this](const QString &line) { _logLines.append(line); });
}

void DemoFixture::stop()
{
    // The directory, clock, codes and log lines stay, so a later start() can carry on from them.
    _backend.reset();
}

DemoFixture::Reply DemoFixture::call(const QByteArray &method, const QString &path, const QByteArray &body,
                                     const QString &token, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QFile caFile(_backend->caCertificatePath());
    if (!caFile.open(QIODevice::ReadOnly))
        qFatal("cannot read the demo backend's root");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromData(caFile.readAll(), QSsl::Pem));

    QNetworkRequest request(QUrl(_backend->baseUrl() + path));
    request.setSslConfiguration(tls);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // Set last, so a caller's header replaces the content type or token set above.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkAccessManager network;
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds; a reply that has no HTTP status by then gives status 0.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    // A body that isn't JSON leaves json null, while body keeps the raw bytes.
    result.json = document.isObject() ? QJsonValue(document.object()) : document.isArray() ? QJsonValue(document.array()) : QJsonValue();
    if (result.status == 0)
        qWarning() << "request failed:" << reply->errorString();
    delete reply;
    return result;
}

std::pair<QString, QString> DemoFixture::signIn(const QString &email)
{
    const QByteArray address = email.toUtf8();
    if (call("POST", QStringLiteral("/auth/api/v1/otp/login"), R"({"email":")" + address + R"(","name":"","phone":""})").status != 201)
        return {};
    const Reply tokens = call("POST", QStringLiteral("/auth/api/v1/users/login"),
                              R"({"email":")" + address + R"(","otp":")" + codeFor(email).toUtf8() + R"("})");
    const QJsonObject object = tokens.json.toObject();
    // A refused login has no such fields and gives empty strings, as a failed code request does.
    return {object.value(QStringLiteral("access_token")).toString(), object.value(QStringLiteral("refresh_token")).toString()};
}
