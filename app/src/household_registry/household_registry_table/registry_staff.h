#pragma once

#include "common/models/company_user_model.h"

#include <QHash>
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

// The people of a row's "staff" cell: as the backend sends it (users, one user, JSON text,
// bare ids) and as a pick stores it, and how many of them the cell draws.
namespace RegistryStaff {

// Users held in the cell itself (maps or JSON text), duplicates by id folded onto the first
// place with the last value; when the cell holds none, its ids matched against the company's
// staff, in the staff's order.
QList<Me> employeesFromStaffCell(const QJsonValue &cell, const std::optional<CompanyBase> &company);

// What a confirmed pick stores: the users as maps, which the row save turns into ids.
QJsonValue cellValueOf(const QList<Me> &users);

// The avatar strip: at most four avatars, then "+N" for the rest (N at most 999).
constexpr int maxVisibleAvatars = 4;
int visibleAvatarCount(int users);
QString moreBadge(int users);

// The cell's tooltip: the names one per line, "—" for a user without a name.
QString namesTooltip(const QList<AdditionalUserDataShort> &users);

} // namespace RegistryStaff

// The pictures of the staff avatars, for a table that paints its cells instead of holding a
// widget per cell. A paint cannot wait, so it asks and gets the picture only when it is
// already here; the first ask fetches it through the app's image cache, and `arrived` tells
// the view to paint again. Only web addresses are fetched (AvatarImageSource::Network); a
// refused address, or one whose picture cannot be loaded, never arrives, so the view keeps
// its initial and does not repaint for it. A failure is kept for the view's lifetime:
// painting asks on every frame and must not fetch again each time.
class StaffPictures : public QObject {
    Q_OBJECT
public:
    explicit StaffPictures(QObject *parent = nullptr);
    ~StaffPictures() override;

    // The picture at the address, or nullptr while it loads or when there is none.
    const QImage *picture(const std::optional<QString> &address);

signals:
    void arrived();

private:
    void store(const QString &address, QImage picture);

    // A null image marks an address whose picture cannot be had.
    QHash<QString, QImage> _pictures;
    QSet<QString> _loading;
    QString _asking;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
