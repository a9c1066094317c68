#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The product name at the left of the main menu's wide app bar, followed by the
// application's version in a smaller font once the version is known.
class ZelvaneTitle : public QWidget {
    Q_OBJECT
public:
    // Where the version comes from; absent answer: the lookup failed.
    using VersionLookup = std::function<QCoro::Task<std::optional<QString>>()>;

    explicit ZelvaneTitle(QWidget *parent = nullptr);
    // The application's package version.
    static QCoro::Task<std::optional<QString>> packageVersion();
    // Replaces the lookup of titles built from now on (tests); an empty one restores it.
    static void setVersionLookup(VersionLookup lookup);

    // The version shown, absent while none is.
    std::optional<QString> version() const { return _version; }
    QString text() const;
    QLabel *label() const { return _label; }

private:
    QCoro::Task<> _lookUpVersion();

    QLabel *_label;
    std::optional<QString> _version;
};
