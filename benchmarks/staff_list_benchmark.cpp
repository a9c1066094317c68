// The staff page's member list at three sizes (a small company, ten and a hundred times more),
// at both widths, each figure against a bare QListView of the same texts in the same run:
// - the first frame: the page made over a company already loaded, shown, its events settled
//   and painted once, against the list view made, shown and painted once;
// - a search key: the search text narrowed by one letter, or widened by one again (the runs take
//   turns), the page painted after it, against the list view's filter proxy doing the same.

#include "paired_timing.h"

#include "common/models/company_user_model.h"
#include "company_form/company_command_settings/company_command_page.h"
#include "company_form/company_command_settings/company_command_page_controller.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>

#include <memory>

namespace {

CompanyBase companyOf(int members)
{
    CompanyBase company;
    company.id = QStringLiteral("c-1");
    company.name = QStringLiteral("Green Valley Farm");
    for (int index = 0; index < members; ++index) {
        RoleCompanyEntry entry;
        entry.type = index == 0 ? QStringLiteral("owner") : index % 7 == 0 ? QStringLiteral("admin") : QStringLiteral("employee");
        Me user;
        user.id = QStringLiteral("u-%1").arg(index);
        user.email = QStringLiteral("member%1@example.com").arg(index);
        user.name = QStringLiteral("Member %1").arg(index);
        entry.user = user;
        company.roles.append(entry);
    }
    return company;
}

QStringList textsOf(const CompanyBase &company)
{
    QStringList texts;
    for (const RoleCompanyEntry &entry : company.roles)
        texts.append(entry.user->name.value_or(QString()) + u'\n' + entry.user->email + u'\n' + entry.type);
    return texts;
}

void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class StaffListBenchmark : public QObject {
    Q_OBJECT

private slots:
    void firstFrameAndSearchKey_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("width");
        for (const int width : {1280, 500})
            for (const int members : {20, 200, 2000})
                QTest::addRow("%d members at %d", members, width) << members << width;
    }
    void firstFrameAndSearchKey()
    {
        QFETCH(int, members);
        QFETCH(int, width);
        const CompanyBase company = companyOf(members);
        const QStringList texts = textsOf(company);
        QImage canvas(width, 800, QImage::Format_ARGB32_Premultiplied);

        QStringListModel model(texts);
        QSortFilterProxyModel filtered;
        filtered.setSourceModel(&model);
        std::unique_ptr<QListView> bare;
        const auto showBare = [&] {
            bare = std::make_unique<QListView>();
            bare->setModel(&filtered);
            bare->resize(width, 800);
            bare->show();
            settle();
            bare->render(&canvas);
        };

        CompanyCommandPageController controller;
        controller.company = company;
        std::unique_ptr<CompanyCommandPage> page;
        const auto showPage = [&] {
            page = std::make_unique<CompanyCommandPage>(controller);
            page->resize(width, 800);
            page->show();
            settle();
            static_cast<QWidget *>(page.get())->render(&canvas);
        };
        const QByteArray first = QStringLiteral("first frame, %1 members at %2").arg(members).arg(width).toUtf8();
        comparePaired(first.constData(), "a bare QListView", showBare, showPage);

        showBare();
        showPage();
        // One key per run: it narrows the list by a letter, the next run's key takes the letter
        // away again, each followed by the frame it shows.
        const QString narrowed = QStringLiteral("Member 1");
        const QString wider = QStringLiteral("Member ");
        controller.searchQuery = wider;
        settle();
        filtered.setFilterFixedString(wider);
        bool bareNarrowed = false;
        const QByteArray key = QStringLiteral("a search key, %1 members at %2").arg(members).arg(width).toUtf8();
        comparePaired(
            key.constData(), "the bare view's filter",
            [&] {
                bareNarrowed = !bareNarrowed;
                filtered.setFilterFixedString(bareNarrowed ? narrowed : wider);
                bare->render(&canvas);
            },
            [&] {
                controller.searchQuery = controller.searchQuery.value() == narrowed ? wider : narrowed;
                settle();
                static_cast<QWidget *>(page.get())->render(&canvas);
            });
    }
};

QTEST_MAIN(StaffListBenchmark)

#include "staff_list_benchmark.moc"
