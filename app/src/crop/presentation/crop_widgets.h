#pragma once

#include "common/models/techmap_model.h"
#include "crop/crop_hooks.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// A map's company without a logo: the application's own logo when the company has no name,
// else the name's initial on the company's gradient; 54 × 54 with 12 px corners.
class CompanyLogoPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit CompanyLogoPlaceholder(const QString &companyName, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {54, 54}; }
    bool showsApplicationLogo() const { return _name.isEmpty(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _name;
};

// One map of the selection list: the company's logo, the map's name, the subtitle (a
// skeleton line while the company look-up runs) and a forward button. A tap opens the map.
class TechmapListElement : public QWidget {
    Q_OBJECT
public:
    TechmapListElement(SimpleTechmapModel map, std::function<void(const SimpleTechmapModel &)> onOpen,
                       QWidget *parent = nullptr);

    const SimpleTechmapModel &map() const { return _map; }
    bool isLookupWaiting() const { return _waiting; }
    QString subtitleText() const;
    // What the logo box shows now.
    QWidget *logo() const { return _logo; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _showCompany();

    SimpleTechmapModel _map;
    std::function<void(const SimpleTechmapModel &)> _onOpen;
    std::optional<CropCompany> _company;
    bool _waiting = false;
    QVBoxLayout *_logoBox = nullptr;
    QWidget *_logo = nullptr;
    QLabel *_subtitle = nullptr;
    QWidget *_loader = nullptr;
};

// The grey 14 px line that stands for a company name while it loads.
class TechmapCompanyNameLoader : public QWidget {
    Q_OBJECT
public:
    explicit TechmapCompanyNameLoader(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A placeholder row of the map list while it loads.
class TechmapSkeletonElement : public QWidget {
    Q_OBJECT
public:
    explicit TechmapSkeletonElement(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A map as one line of a section's change dialog: its name and, when not empty, the subtitle
// (no logo, no loading line).
class TechmapElement : public QWidget {
    Q_OBJECT
public:
    TechmapElement(QString name, QString companyId, bool published, QWidget *parent = nullptr);

    QString subtitleText() const;

private:
    void _show();

    bool _published;
    bool _waiting = false;
    std::optional<CropCompany> _company;
    QLabel *_subtitle = nullptr;
};

