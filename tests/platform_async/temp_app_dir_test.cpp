/*
 * Checks that TempAppDir moves the app data and settings locations into a fresh directory while it
 * lives, and that its end removes the directory and brings the earlier locations back.
 */
#include "temp_app_dir.h"
#include "test_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace temp_app_dir_test {

class TempAppDirTest : public QObject {
    Q_OBJECT
private slots:
    void directoriesLieInsideAFreshDirectoryThatIsRemovedAfterwards()
    {
        const QString homeBefore = QDir::homePath();
        const QString dataBefore = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QString firstPath;
        {
            TempAppDir appDir;
            firstPath = appDir.path();
            QVERIFY(QFileInfo(appDir.appDataDir()).isDir());
            QVERIFY(appDir.appDataDir().startsWith(firstPath + '/'));
            QVERIFY(appDir.settingsDir().startsWith(firstPath + '/'));

            // Declared after appDir and so destroyed before it, which keeps a late write from
            // landing after the directory is removed.
            QSettings settings(QStringLiteral("ZelvaneTests"), QStringLiteral("tempAppDir"));
            settings.setValue(QStringLiteral("key"), 1);
            // Writes the value to disk now, so the file exists for the check below.
            settings.sync();
            QVERIFY(settings.fileName().startsWith(appDir.settingsDir() + '/'));
            QVERIFY(QFileInfo::exists(settings.fileName()));
        }
        QVERIFY(!QFileInfo::exists(firstPath));
        QCOMPARE(QDir::homePath(), homeBefore);
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), dataBefore);

        TempAppDir second;
        QVERIFY(second.path() != firstPath);
        // The same organisation and application names as above: a leftover file would show up as
        // the stored key.
        QSettings settings(QStringLiteral("ZelvaneTests"), QStringLiteral("tempAppDir"));
        QVERIFY(!settings.contains(QStringLiteral("key")));
    }
};

ZELVANE_TEST_MAIN(TempAppDirTest)

} // namespace temp_app_dir_test

#include "temp_app_dir_test.moc"
